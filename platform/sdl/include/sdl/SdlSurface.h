#pragma once
// The layer's drawing surface (vcl::Surface) on SDL, which its canvas paints a form on: fills and text in
// software on an SDL surface (the window's own), in device pixels.

#include <SDL.h>

#include "sdl/SdlFonts.h"
#include "vcl/Surface.h"

namespace sdl {

class SdlSurface : public vcl::Surface {
 public:
  SdlSurface(SDL_Surface* surface, SdlFonts& fonts) : surface_(surface), fonts_(fonts) {}

  void FillRect(const TRect& area, TColor rgb) override;
  TSize TextExtent(const vcl::FontFace& face, const std::string& text) override;
  void DrawTextRun(const vcl::FontFace& face, const std::string& text, TPoint at, TColor rgb,
                   const TRect& clip,
                   std::optional<TColor> box) override;

 private:
  SDL_Surface* surface_;
  SdlFonts& fonts_;
};

}  // namespace sdl
