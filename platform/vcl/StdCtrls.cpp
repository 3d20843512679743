#include "vcl/StdCtrls.h"

#include "vcl/Platform.h"

namespace {

THorizontalPlacement ToPlacement(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify: return THorizontalPlacement::Right;
    case taCenter: return THorizontalPlacement::Center;
    case taLeftJustify: break;
  }
  return THorizontalPlacement::Left;
}

TVerticalPlacement ToPlacement(TTextLayout layout) {
  switch (layout) {
    case tlCenter: return TVerticalPlacement::Center;
    case tlBottom: return TVerticalPlacement::Bottom;
    case tlTop: break;
  }
  return TVerticalPlacement::Top;
}

}  // namespace

TLabel::TLabel(TComponent* AOwner)
    : TControl(AOwner),
      AutoSize(true, [this] { Remeasure(); }),
      Alignment(taLeftJustify, [this] { Invalidate(); }),
      Layout(tlTop, [this] { Invalidate(); }) {
}

void TLabel::Paint(TCanvas& canvas) {
  canvas.TextRect(ClientRect(), Caption, *Font,
                  {ToPlacement(Alignment), ToPlacement(Layout), false, Color, true});
}

void TLabel::TextChanged() {
  Remeasure();
  Invalidate();
}

void TLabel::Remeasure() {
  measured_.reset();
  AdjustBounds();
}

void TLabel::BoundsChanged() {
  TControl::BoundsChanged();
  AdjustBounds();
}

void TLabel::AdjustBounds() {
  // A label that shows nowhere has no size to keep, and an empty one takes no room: neither needs the
  // font, so a label being set up one property at a time is measured once it has something to show.
  if (!AutoSize || adjusting_ || Parent() == nullptr) return;
  // Setting the size below comes back here; a measure that throws must not leave the label thinking so.
  struct Adjusting {
    bool& flag;
    explicit Adjusting(bool& f) : flag(f) { flag = true; }
    ~Adjusting() { flag = false; }
  } adjusting(adjusting_);
  if (!measured_) {
    const std::string& text = Caption;
    measured_ = text.empty() ? TSize{}
                             : vcl::CurrentPlatform().TextExtent(vcl::FontFace::Of(*Font, TFont::PixelsPerInch), text);
  }
  Width = measured_->cx;
  Height = measured_->cy;
}
