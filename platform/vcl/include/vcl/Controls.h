#pragma once
// Controls: rectangles on a parent that paint themselves and receive the mouse.

#include <functional>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Property.h"
#include "vcl/Sets.h"
#include "vcl/Types.h"

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crHandPoint = -21;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateValue { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateValue>;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

class TWinControl;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  AccessorProperty<TWinControl*> Parent;
  Property<int> Left;
  Property<int> Top;
  Property<int> Width;
  Property<int> Height;
  Property<bool> Visible;
  Property<TColor> Color;
  Property<TCursor> Cursor;
  Property<std::string> Caption;
  // Owned by the control. Until the program changes it, it follows the parent's font.
  TFont* const Font;

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;

  void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(Left, Top, Width, Height); }
  TRect ClientRect() const { return {0, 0, Width, Height}; }

  // Asks for the control's area to be painted again.
  virtual void Invalidate();
  // The faces the platform draws text in changed (a font it loads arrived late): the control measures and
  // paints its text again, and so do its children.
  virtual void FontFacesChanged();
  virtual void Paint(TCanvas& canvas) = 0;
  // Whether Paint covers every pixel of the control's bounds, hiding whatever lies beneath.
  virtual bool Opaque() const { return false; }

  // The mouse events as the input dispatcher raises them, in the control's own coordinates.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void Click();

 protected:
  // Called when the text or the font changed, so that a control sized by its text can follow it.
  virtual void TextChanged() { Invalidate(); }
  virtual void BoundsChanged();

 private:
  void SetParent(TWinControl* parent);
  void FontChanged();
  void VisibleChanged();

  TWinControl* parent_ = nullptr;
  bool parentFont_ = true;
  bool copyingParentFont_ = false;
  TRect shownBounds_;
};

// A control that holds other controls; the form is one.
class TWinControl : public TControl {
 public:
  using TControl::TControl;
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }

  // The visible child topmost at a point in this control's coordinates, or null.
  TControl* ControlAtPos(TPoint point) const;

  void FontFacesChanged() override;

  // Marks part of this control's client area for painting; a control without a parent passes it up to
  // whatever shows it on screen.
  virtual void InvalidateRect(const TRect& rect);

 protected:
  // Called after a child left this control, as it is destroyed or moved to another parent.
  virtual void ControlRemoved(TControl*) {}
  // Paints the visible children that meet `area`; `origin` and `area` are in the form's client
  // coordinates, in design units, as the canvas takes them.
  void PaintChildren(TCanvas& canvas, TPoint origin, const TRect& area);
  // Whether a visible opaque child covers all of `area`, in this control's client coordinates: then
  // nothing this control paints itself there would show.
  bool ChildCovers(const TRect& area) const;

 private:
  friend class TControl;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);

  std::vector<TControl*> controls_;
};
