#pragma once
// The canvas the controls paint on: the page's 2D canvas, at the device's pixel ratio, so that edges
// and text are drawn at the device's resolution rather than stretched.

#include "vcl/DeviceCanvas.h"

namespace web {

class CanvasPainter : public vcl::DeviceCanvas {
 public:
  explicit CanvasPainter(vcl::DeviceScale scale) : DeviceCanvas(scale) {}

  void FillRect(const TRect& rect, TColor color) override;
  void TextRect(const TRect& rect, const std::string& text, const TFont& font, TTextPlacement placement) override;

};

// The extent of a text in a font at a resolution: its width and its font's line height.
TSize MeasureText(const std::string& text, const TFont& font, int pixelsPerInch);

}  // namespace web
