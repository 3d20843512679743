/*
 * Opens fonts with SDL_ttf, measures text and turns it into surfaces, keeping the results in maps
 * for reuse. FaceFor comes first: the face it returns is what the other methods take, and its
 * pointer is part of their keys. Faces therefore stay open, and surfaces stay allocated, until the
 * renderer is destroyed. Callers borrow both and must not free them or use them after that.
 */
#include "sdl/TextRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "vcl/SysUtils.h"
#include "vcl/TextLayout.h"

namespace sdl {

namespace {

// Bold and italic follow the matched file's flags rather than the font's style, so a file that
// already has bold letters is not thickened again. Underline and strikeout are drawn by SDL_ttf
// and come from the style itself.
int TtfStyleOf(const TFont& font, const FontFile& file) {
  const TFontStyles style = font.Style;
  int ttfStyle = TTF_STYLE_NORMAL;
  if (file.SynthesizeBold) ttfStyle |= TTF_STYLE_BOLD;
  if (file.SynthesizeItalic) ttfStyle |= TTF_STYLE_ITALIC;
  if (style.Contains(fsUnderline)) ttfStyle |= TTF_STYLE_UNDERLINE;
  if (style.Contains(fsStrikeOut)) ttfStyle |= TTF_STYLE_STRIKETHROUGH;
  return ttfStyle;
}

// Fonts are sized in points; a positive Height (a cell height) is taken as the character height.
int PointsOf(const TFont& font) { return std::max(1, std::abs(static_cast<int>(font.Size))); }

}  // namespace

TextRenderer::TextRenderer() {
  if (TTF_Init() != 0) throw Exception(std::string("Cannot start the text renderer: ") + TTF_GetError());
}

TextRenderer::~TextRenderer() {
  // Fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last. The faces in
  // fitting_ are borrowed from faces_ and are not closed a second time.
  for (auto& [key, surface] : rendered_) SDL_FreeSurface(surface);
  for (auto& [key, surface] : composed_) SDL_FreeSurface(surface);
  for (auto& [key, face] : faces_) TTF_CloseFont(face);
  TTF_Quit();
}

TextRenderer::Face TextRenderer::FaceFor(const TFont& font, int pixelsPerInch) {
  const FontFile& file = fonts_.Match(font.Name, font.Style, font.Charset);
  // The sign is dropped and zero becomes one point: Size -12 gives 12, Size 0 gives 1.
  const int points = PointsOf(font);
  const int ttfStyle = TtfStyleOf(font, file);
  const auto key = std::make_tuple(file.Path, file.Index, points, pixelsPerInch, ttfStyle);
  auto found = faces_.find(key);
  if (found == faces_.end()) {
    TTF_Font* face = Open(file, points, pixelsPerInch);
    TTF_SetFontStyle(face, ttfStyle);
    found = faces_.emplace(key, face).first;
  }
  return found->second;
}

// A point is 1/72 inch, so 12 points come to 16 pixels at 96 pixels per inch and 24 at 144.
TTF_Font* TextRenderer::Open(const FontFile& file, int points, int pixelsPerInch) {
  const auto resolution = static_cast<unsigned>(pixelsPerInch);
  if (TTF_Font* face = TTF_OpenFontIndexDPI(file.Path.c_str(), points, file.Index, resolution, resolution)) {
    return face;
  }
  // A file the renderer cannot read: the system's sans font stands in.
  const FontFile& fallback = fonts_.Match("sans-serif", TFontStyles(), DEFAULT_CHARSET);
  if (TTF_Font* face = TTF_OpenFontIndexDPI(fallback.Path.c_str(), points, fallback.Index, resolution, resolution)) {
    return face;
  }
  throw Exception("Cannot open the font " + file.Path + ": " + TTF_GetError());
}

TextRenderer::Face TextRenderer::FittingFace(const TFont& font, const std::string& text, int width,
                                             int pixelsPerInch) {
  // The face at full resolution stands for font, style and resolution in the key. Colour is left
  // out because it does not change the width.
  const Face natural = FaceFor(font, pixelsPerInch);
  const auto key = std::make_tuple(natural, text, width);
  if (auto found = fitting_.find(key); found != fitting_.end()) return found->second;

  // The text's size follows the resolution it is rasterised at.
  const int resolution = vcl::FittingSize(pixelsPerInch, width,
                                          [&](int candidate) { return Extent(FaceFor(font, candidate), text).cx; });
  const Face face = FaceFor(font, resolution);
  fitting_.emplace(key, face);
  return face;
}

// An empty text is not passed to SDL_ttf: it measures zero wide and one line of the font high.
TSize TextRenderer::Extent(Face face, const std::string& text) {
  int width = 0;
  int height = TTF_FontHeight(face);
  if (!text.empty() && TTF_SizeUTF8(face, text.c_str(), &width, &height) != 0) {
    throw Exception(std::string("Cannot measure text: ") + TTF_GetError());
  }
  return {width, height};
}

SDL_Surface* TextRenderer::Render(Face face, const std::string& text, TColor color) {
  if (text.empty()) return nullptr;
  // The colour is resolved before it goes into the key, so a system colour shares its surface with
  // the equal RGB value, and gets a new one should it come to stand for another colour.
  const TColor rgb = ColorToRGB(color);
  const auto key = std::make_tuple(face, text, rgb);
  auto found = rendered_.find(key);
  if (found == rendered_.end()) found = rendered_.emplace(key, Rasterise(face, text, rgb)).first;
  return found->second;
}

SDL_Surface* TextRenderer::RenderOn(Face face, const std::string& text, TColor color, TColor background,
                                    Uint32 pixelFormat) {
  if (text.empty()) return nullptr;
  const TColor rgb = ColorToRGB(color);
  const TColor backgroundRgb = ColorToRGB(background);
  // The pixel format is part of the key because the composed surface is made in the target's
  // format; a target in another format gets its own copy.
  const auto key = std::make_tuple(face, text, rgb, backgroundRgb, pixelFormat);
  if (auto found = composed_.find(key); found != composed_.end()) return found->second;

  // Blended onto the background by the same blit that would blend it onto the target, so the pixels match.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> letters(Rasterise(face, text, rgb), SDL_FreeSurface);
  SDL_Surface* composed =
      SDL_CreateRGBSurfaceWithFormat(0, letters->w, letters->h, SDL_BITSPERPIXEL(pixelFormat), pixelFormat);
  if (!composed) throw Exception(std::string("Cannot render text: ") + SDL_GetError());
  const Uint32 fill = SDL_MapRGB(composed->format, GetRValue(backgroundRgb), GetGValue(backgroundRgb),
                                 GetBValue(backgroundRgb));
  SDL_FillRect(composed, nullptr, fill);
  SDL_BlitSurface(letters.get(), nullptr, composed, nullptr);
  // SDL turns blending on for new surfaces whose format has alpha; switching it off makes every
  // later blit a plain copy.
  SDL_SetSurfaceBlendMode(composed, SDL_BLENDMODE_NONE);
  return composed_.emplace(key, composed).first->second;
}

// SDL_ttf fails on text of zero width, so both callers deal with the empty text before they get
// here. On failure this throws before anything is stored in a map.
SDL_Surface* TextRenderer::Rasterise(Face face, const std::string& text, TColor rgb) {
  const SDL_Color sdlColor{GetRValue(rgb), GetGValue(rgb), GetBValue(rgb), 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(face, text.c_str(), sdlColor);
  if (!surface) throw Exception(std::string("Cannot render text: ") + TTF_GetError());
  return surface;
}

}  // namespace sdl
