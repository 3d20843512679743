#pragma once
// Measures and rasterises text with SDL_ttf. Fonts are opened at their size in points at the screen's
// pixels per inch, and every text is rasterised once per font and colour (and background, for text drawn
// opaque), then reused.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "sdl/FontMatcher.h"
#include "vcl/Graphics.h"

namespace sdl {

class TextRenderer {
 public:
  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // A font opened at a resolution of its own; a lower one draws it smaller in the same shapes.
  using Face = TTF_Font*;

  // Text is laid out at the design's 96 pixels per inch and drawn at the screen's.
  Face FaceFor(const TFont& font, int pixelsPerInch = TFont::PixelsPerInch);
  // The face, at the resolution or as much lower as it takes, whose text is no wider than `width`;
  // found once for each text and width.
  Face FittingFace(const TFont& font, const std::string& text, int width, int pixelsPerInch);

  TSize Extent(Face face, const std::string& text);
  // Straight-alpha ARGB pixels of the text in the colour; owned and kept by the renderer. Null for "".
  SDL_Surface* Render(Face face, const std::string& text, TColor color);
  // The same text already blended onto the background colour, opaque, in the pixel format of the surface
  // it is drawn on: drawing it is a copy, where the letters alone would be blended pixel by pixel each
  // time. Owned and kept by the renderer. Null for "".
  SDL_Surface* RenderOn(Face face, const std::string& text, TColor color, TColor background, Uint32 pixelFormat);

 private:
  TTF_Font* Open(const FontFile& file, int points, int pixelsPerInch);
  // A new surface of the text's letters in the colour (an RGB value), for the caller to keep or free.
  static SDL_Surface* Rasterise(Face face, const std::string& text, TColor rgb);

  FontMatcher fonts_;
  std::map<std::tuple<std::string, int, int, int, int>, TTF_Font*> faces_;
  std::map<std::tuple<TTF_Font*, std::string, TColor>, SDL_Surface*> rendered_;
  std::map<std::tuple<TTF_Font*, std::string, TColor, TColor, Uint32>, SDL_Surface*> composed_;
  std::map<std::tuple<TTF_Font*, std::string, int>, Face> fitting_;
};

}  // namespace sdl
