/*
 * Opens fonts with SDL_ttf, measures text and renders it, keeping the results until destruction.
 * Open finds the file through the font matcher, and the caches of sizes and pictures are keyed by
 * the font pointer it returns, so a font must stay open as long as they are in use. Render gives
 * letters with transparency for any background, while RenderOn gives an opaque picture on a known
 * one. The caches own the surfaces of both, so callers must not free them.
 */
#include "sdl/SdlFonts.h"

#include <memory>

#include "sdl/SdlError.h"
#include "vcl/SysUtils.h"

namespace sdl {

namespace {

// SDL_ttf sizes fonts in points at a resolution; at 72 points per inch a point is a pixel.
constexpr unsigned kPixelsAsPoints = 72;

// Bold and italic follow the file's flags, not the requested style, or a file that is already bold
// would be thickened again. Underline and strikeout come from the style, as they are drawn over
// whatever file was chosen.
int TtfStyleOf(TFontStyles style, const FontFile& file) {
  int ttfStyle = TTF_STYLE_NORMAL;
  if (file.SynthesizeBold) ttfStyle |= TTF_STYLE_BOLD;
  if (file.SynthesizeItalic) ttfStyle |= TTF_STYLE_ITALIC;
  if (style.Contains(fsUnderline)) ttfStyle |= TTF_STYLE_UNDERLINE;
  if (style.Contains(fsStrikeOut)) ttfStyle |= TTF_STYLE_STRIKETHROUGH;
  return ttfStyle;
}

}  // namespace

SdlFonts::SdlFonts(FontConfiguration configuration) : files_(configuration) {
  // Clears any older message, which SdlReason would otherwise report as the cause of a failure
  // here.
  SDL_ClearError();
  if (TTF_Init() != 0) {
    throw Exception("Cannot start the text renderer: " + SdlReason("SDL_ttf could not start FreeType"));
  }
}

SdlFonts::~SdlFonts() {
  for (auto& [key, surface] : rendered_) SDL_FreeSurface(surface);
  for (auto& [key, surface] : composed_) SDL_FreeSurface(surface);
  // Fonts must be closed before TTF_Quit shuts FreeType down.
  for (auto& [key, font] : faces_) TTF_CloseFont(font);
  TTF_Quit();
}

TTF_Font* SdlFonts::Open(const vcl::FontFace& face) {
  auto found = faces_.find(face);
  if (found != faces_.end()) return found->second;
  const FontFile& file = files_.Match(face.Name, face.Style, face.Charset);
  TTF_Font* font = OpenFile(file, face.PixelHeight);
  // The style is a setting of the font object itself, which is why each face gets its own font
  // even where two share a file.
  TTF_SetFontStyle(font, TtfStyleOf(face.Style, file));
  return faces_.emplace(face, font).first->second;
}

TTF_Font* SdlFonts::OpenFile(const FontFile& file, int pixelHeight) {
  SDL_ClearError();
  if (TTF_Font* font = TTF_OpenFontIndexDPI(file.Path.c_str(), pixelHeight, file.Index, kPixelsAsPoints,
                                            kPixelsAsPoints)) {
    return font;
  }
  // A file the renderer cannot read: the system's sans font stands in.
  const FontFile& fallback = files_.Match("sans-serif", TFontStyles(), DEFAULT_CHARSET);
  if (TTF_Font* font = TTF_OpenFontIndexDPI(fallback.Path.c_str(), pixelHeight, fallback.Index, kPixelsAsPoints,
                                            kPixelsAsPoints)) {
    return font;
  }
  throw Exception("Cannot open the font " + file.Path + ": " +
                  SdlReason("SDL_ttf read neither it nor the system's sans font"));
}

TSize SdlFonts::Extent(const vcl::FontFace& face, const std::string& text) {
  TTF_Font* font = Open(face);
  const auto key = std::make_pair(font, text);
  if (auto found = extents_.find(key); found != extents_.end()) return found->second;
  int width = 0;
  // Empty text skips the measuring and keeps this height with a width of 0, so a blank line still
  // takes up room.
  int height = TTF_FontHeight(font);
  SDL_ClearError();
  if (!text.empty() && TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) {
    throw Exception("Cannot measure text: " + SdlReason("SDL_ttf could not lay out \"" + text + "\""));
  }
  return extents_.emplace(key, TSize{width, height}).first->second;
}

SDL_Surface* SdlFonts::Render(const vcl::FontFace& face, const std::string& text, TColor rgb) {
  // SDL_ttf reports an error for text of no width, so empty text yields null and the caller draws
  // nothing.
  if (text.empty()) return nullptr;
  TTF_Font* font = Open(face);
  const auto key = std::make_tuple(font, text, rgb);
  auto found = rendered_.find(key);
  // Rasterise throws before anything is stored, so a failed rendering leaves no entry behind.
  if (found == rendered_.end()) found = rendered_.emplace(key, Rasterise(font, text, rgb)).first;
  return found->second;
}

SDL_Surface* SdlFonts::RenderOn(const vcl::FontFace& face, const std::string& text, TColor rgb, TColor background,
                                Uint32 pixelFormat) {
  if (text.empty()) return nullptr;
  TTF_Font* font = Open(face);
  const auto key = std::make_tuple(font, text, rgb, background, pixelFormat);
  if (auto found = composed_.find(key); found != composed_.end()) return found->second;

  // Blended onto the background by the same blit that would blend it onto the target, so the pixels match.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> letters(Rasterise(font, text, rgb), SDL_FreeSurface);
  const TSize box = Extent(face, text);
  SDL_ClearError();
  SDL_Surface* composed =
      SDL_CreateRGBSurfaceWithFormat(0, box.cx, box.cy, SDL_BITSPERPIXEL(pixelFormat), pixelFormat);
  if (!composed) throw Exception("Cannot render text: " + SdlReason("no memory for the picture of \"" + text + "\""));
  const Uint32 fill =
      SDL_MapRGB(composed->format, GetRValue(background), GetGValue(background), GetBValue(background));
  SDL_FillRect(composed, nullptr, fill);
  SDL_BlitSurface(letters.get(), nullptr, composed, nullptr);
  // The background is already in the pixels, so later blits copy them as they are instead of
  // blending again.
  SDL_SetSurfaceBlendMode(composed, SDL_BLENDMODE_NONE);
  return composed_.emplace(key, composed).first->second;
}

// Returns a new surface that the caller must free or store. The colour is fully opaque; the soft
// edges of the letters are in the surface's alpha.
SDL_Surface* SdlFonts::Rasterise(TTF_Font* font, const std::string& text, TColor rgb) {
  const SDL_Color sdlColor{GetRValue(rgb), GetGValue(rgb), GetBValue(rgb), 255};
  SDL_ClearError();
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), sdlColor);
  if (!surface) throw Exception("Cannot render text: " + SdlReason("SDL_ttf could not draw \"" + text + "\""));
  return surface;
}

}  // namespace sdl
