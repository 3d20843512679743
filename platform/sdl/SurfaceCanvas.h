#pragma once
// The canvas the controls paint on, drawing in software on an SDL surface (the window's own).

#include <SDL.h>

#include "sdl/TextRenderer.h"
#include "vcl/Graphics.h"

namespace sdl {

class SurfaceCanvas : public TCanvas {
 public:
  SurfaceCanvas(SDL_Surface* surface, TextRenderer& text) : surface_(surface), text_(text) {}

  void SetOrigin(TPoint origin) override { origin_ = origin; }
  void SetClipRect(const TRect& clip) override { clip_ = clip; }
  void FillRect(const TRect& rect, TColor color) override;
  void TextRect(const TRect& rect, const std::string& text, const TFont& font, TTextPlacement placement) override;

 private:
  TRect ToSurface(const TRect& rect) const;
  void ClipTo(const TRect& rect);

  SDL_Surface* surface_;
  TextRenderer& text_;
  TPoint origin_;
  TRect clip_;
};

}  // namespace sdl
