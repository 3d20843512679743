#pragma once
// The canvas the controls paint on, drawing in software on an SDL surface (the window's own), at the
// desktop's scale.

#include <SDL.h>

#include "sdl/TextRenderer.h"
#include "vcl/DeviceScale.h"
#include "vcl/Graphics.h"

namespace sdl {

class SurfaceCanvas : public TCanvas {
 public:
  SurfaceCanvas(SDL_Surface* surface, TextRenderer& text, vcl::DeviceScale scale = vcl::DeviceScale())
      : surface_(surface), text_(text), scale_(scale) {}

  void SetOrigin(TPoint origin) override { origin_ = origin; }
  void SetClipRect(const TRect& clip) override { clip_ = clip; }
  void FillRect(const TRect& rect, TColor color) override;
  void TextRect(const TRect& rect, const std::string& text, const TFont& font, TTextPlacement placement) override;

 private:
  // From the painting control's design units to the surface's pixels.
  TRect ToSurface(const TRect& rect) const;
  void ClipTo(const TRect& area);

  SDL_Surface* surface_;
  TextRenderer& text_;
  vcl::DeviceScale scale_;
  TPoint origin_;
  TRect clip_;
};

}  // namespace sdl
