#pragma once
// The canvas the controls paint on: the page's 2D canvas, at the device's pixel ratio, so that edges
// and text are drawn at the device's resolution rather than stretched.

#include "vcl/DeviceScale.h"
#include "vcl/Graphics.h"

namespace web {

class CanvasPainter : public TCanvas {
 public:
  explicit CanvasPainter(vcl::DeviceScale scale) : scale_(scale) {}

  void SetOrigin(TPoint origin) override { origin_ = origin; }
  void SetClipRect(const TRect& clip) override { clip_ = clip; }
  void FillRect(const TRect& rect, TColor color) override;
  void TextRect(const TRect& rect, const std::string& text, const TFont& font, TTextPlacement placement) override;

 private:
  // From the painting control's design units to the canvas's pixels.
  TRect ToDevice(const TRect& rect) const;

  vcl::DeviceScale scale_;
  TPoint origin_;
  TRect clip_;
};

// The extent of a text in a font at a resolution: its width and its font's line height.
TSize MeasureText(const std::string& text, const TFont& font, int pixelsPerInch);

}  // namespace web
