#pragma once
// The canvas the controls paint on, drawing in software on an SDL surface (the window's own), at the
// desktop's scale.

#include <SDL.h>

#include "sdl/TextRenderer.h"
#include "vcl/DeviceCanvas.h"

namespace sdl {

class SurfaceCanvas : public vcl::DeviceCanvas {
 public:
  SurfaceCanvas(SDL_Surface* surface, TextRenderer& text, vcl::DeviceScale scale = vcl::DeviceScale())
      : DeviceCanvas(scale), surface_(surface), text_(text) {}

  void FillRect(const TRect& rect, TColor color) override;
  void TextRect(const TRect& rect, const std::string& text, const TFont& font, TTextPlacement placement) override;

 private:
  void ClipTo(const TRect& area);

  SDL_Surface* surface_;
  TextRenderer& text_;
};

}  // namespace sdl
