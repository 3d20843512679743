#pragma once
// The layer's drawing surface (vcl::Surface) in a browser, which its canvas paints on: the page's 2D
// canvas, in its backing-store pixels, so that edges and text are drawn at the device's resolution rather
// than stretched. Text is measured and drawn by the canvas itself, in the page's own fonts.

#include "vcl/Surface.h"

namespace web {

class WebSurface final : public vcl::Surface {
 public:
  void FillRect(const TRect& area, TColor rgb) override;
  TSize TextExtent(const vcl::FontFace& face, const std::string& text) override;
  void DrawTextRun(const vcl::FontFace& face, const std::string& text, TPoint at, TColor rgb,
                   const TRect& clip,
                   std::optional<TColor> box) override;
};

}  // namespace web
