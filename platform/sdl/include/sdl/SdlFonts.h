#pragma once
// Measures and rasterises text with SDL_ttf. A face is opened at its pixel height (SDL_ttf at 72 points
// per inch, where a point is a pixel); every text is measured once per face, and rasterised once per face
// and colour (and box colour, for letters composed onto their box), then reused: the board repaints the
// same captions.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "sdl/FontMatcher.h"
#include "vcl/FontFace.h"
#include "vcl/Graphics.h"

namespace sdl {

class SdlFonts {
 public:
  explicit SdlFonts(FontConfiguration configuration = FontConfiguration::Own);
  ~SdlFonts();
  SdlFonts(const SdlFonts&) = delete;
  SdlFonts& operator=(const SdlFonts&) = delete;

  // The text's advance width and the face's line height, in pixels.
  TSize Extent(const vcl::FontFace& face, const std::string& text);
  // Straight-alpha ARGB pixels of the text in the colour; owned and kept by the fonts. Null for "".
  SDL_Surface* Render(const vcl::FontFace& face, const std::string& text, TColor rgb);
  // The same text already blended onto its box's colour, opaque, in the pixel format of the surface
  // it is drawn on, as large as the text's box (its extent): drawing it is a copy that paints the whole
  // box, where the letters alone would be blended pixel by pixel each time. Owned and kept by the
  // fonts. Null for "".
  SDL_Surface* RenderOn(const vcl::FontFace& face, const std::string& text, TColor rgb, TColor background,
                        Uint32 pixelFormat);

 private:
  TTF_Font* Open(const vcl::FontFace& face);
  TTF_Font* OpenFile(const FontFile& file, int pixelHeight);
  // A new surface of the text's letters in the colour, for the caller to keep or free.
  static SDL_Surface* Rasterise(TTF_Font* font, const std::string& text, TColor rgb);

  FontMatcher files_;
  std::map<vcl::FontFace, TTF_Font*> faces_;
  std::map<std::pair<TTF_Font*, std::string>, TSize> extents_;
  std::map<std::tuple<TTF_Font*, std::string, TColor>, SDL_Surface*> rendered_;
  std::map<std::tuple<TTF_Font*, std::string, TColor, TColor, Uint32>, SDL_Surface*> composed_;
};

}  // namespace sdl
