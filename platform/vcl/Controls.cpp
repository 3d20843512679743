/*
 * Keeps the tree of controls and turns property changes into repaint requests. The handlers pass a
 * rectangle in the parent's coordinates to InvalidateRect, which climbs from parent to parent,
 * shifted and clipped at each level. Painting runs the other way: PaintChildren sets origin and
 * clip, then calls each visible child's Paint. SetParent links and unlinks a control, keeping
 * parent_ and the parent's controls_ in step.
 */
#include "vcl/Controls.h"

#include <algorithm>

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner),
      Parent([this] { return parent_; }, [this](TWinControl* parent) { SetParent(parent); }),
      Left(0, [this] { BoundsChanged(); }),
      Top(0, [this] { BoundsChanged(); }),
      Width(0, [this] { BoundsChanged(); }),
      Height(0, [this] { BoundsChanged(); }),
      Visible(true, [this] { VisibleChanged(); }),
      Color(clBtnFace, [this] { Invalidate(); }),
      Cursor(crDefault, nullptr),
      Caption("", [this] { TextChanged(); }),
      Font(new TFont) {
  Font->OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
  SetParent(nullptr);
  delete Font;
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) {
    // Needs the old parent_, so it comes before the unlinking; afterwards the vacated area could
    // not be reported.
    Invalidate();
    parent_->RemoveControl(this);
  }
  parent_ = parent;
  if (parent_) {
    parent_->InsertControl(this);
    if (parentFont_) {
      // Marks the copy so that FontChanged leaves parentFont_ set; a font change outside it clears
      // parentFont_, and later parents no longer replace the font.
      copyingParentFont_ = true;
      Font->Assign(*parent_->Font);
      copyingParentFont_ = false;
    }
    // The old bounds were in the former parent's coordinates; emptied, they do not make
    // BoundsChanged repaint that spot in the new one.
    shownBounds_ = {};
    BoundsChanged();
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
}

void TControl::FontChanged() {
  if (!copyingParentFont_) parentFont_ = false;
  TextChanged();
}

void TControl::FontFacesChanged() {
  TextChanged();
  Invalidate();
}

void TControl::Invalidate() {
  if (parent_ && Visible) parent_->InvalidateRect(BoundsRect());
}

void TControl::VisibleChanged() {
  // Shown or hidden, the area the control covers changes: Invalidate would pass over a hidden control.
  if (parent_) parent_->InvalidateRect(BoundsRect());
}

void TControl::BoundsChanged() {
  // Both where the control was and where it is now need painting.
  if (parent_ && Visible) {
    parent_->InvalidateRect(shownBounds_);
    parent_->InvalidateRect(BoundsRect());
  }
  shownBounds_ = BoundsRect();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

// Children are detached, not deleted. Each assignment reaches RemoveControl through SetParent and
// shrinks controls_, which ends the loop.
TWinControl::~TWinControl() {
  while (!controls_.empty()) controls_.back()->Parent = nullptr;
}

void TWinControl::FontFacesChanged() {
  TControl::FontFacesChanged();
  for (TControl* control : controls_) control->FontFacesChanged();
}

// Searches from the last inserted child, which PaintChildren paints last and so on top.
TControl* TWinControl::ControlAtPos(TPoint point) const {
  for (auto control = controls_.rbegin(); control != controls_.rend(); ++control) {
    if ((*control)->Visible && (*control)->BoundsRect().Contains(point)) return *control;
  }
  return nullptr;
}

void TWinControl::InvalidateRect(const TRect& rect) {
  TWinControl* parent = Parent;
  if (parent && Visible) {
    // With Left 10 and Top 20, {0, 0, 5, 5} becomes {10, 20, 15, 25} in the parent.
    TRect inParent = {rect.Left + Left, rect.Top + Top, rect.Right + Left, rect.Bottom + Top};
    parent->InvalidateRect(inParent.Intersection(BoundsRect()));
  }
}

void TWinControl::PaintChildren(TCanvas& canvas, TPoint origin, const TRect& area) {
  for (TControl* control : controls_) {
    if (!control->Visible) continue;
    TRect onSurface = control->BoundsRect();
    onSurface = {onSurface.Left + origin.X, onSurface.Top + origin.Y, onSurface.Right + origin.X,
                 onSurface.Bottom + origin.Y};
    TRect clip = onSurface.Intersection(area);
    if (clip.IsEmpty()) continue;
    // The origin is the child's own corner even where the clip is smaller, so a partly exposed
    // child keeps its place.
    canvas.SetOrigin({onSurface.Left, onSurface.Top});
    canvas.SetClipRect(clip);
    control->Paint(canvas);
  }
}

// One child must cover the whole area alone; two covering half each do not count.
bool TWinControl::ChildCovers(const TRect& area) const {
  return std::any_of(controls_.begin(), controls_.end(), [&](const TControl* control) {
    return control->Visible && control->Opaque() && control->BoundsRect().Intersection(area) == area;
  });
}

void TWinControl::InsertControl(TControl* control) { controls_.push_back(control); }

void TWinControl::RemoveControl(TControl* control) {
  auto found = std::find(controls_.begin(), controls_.end(), control);
  if (found == controls_.end()) return;
  controls_.erase(found);
  ControlRemoved(control);
}
