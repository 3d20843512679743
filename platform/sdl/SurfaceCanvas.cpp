/*
 * Fills rectangles and draws text on an SDL surface, converting the design-unit rectangles it is
 * given to device pixels. Both drawing methods set the surface's clip through ClipTo before they
 * draw, so neither depends on the clip an earlier call left behind. Text arrives as finished
 * surfaces that the TextRenderer owns and must not be freed here.
 */
#include "sdl/SurfaceCanvas.h"

#include "vcl/TextLayout.h"

namespace sdl {

namespace {

SDL_Rect ToSdl(const TRect& rect) { return {rect.Left, rect.Top, rect.Width(), rect.Height()}; }

}  // namespace

void SurfaceCanvas::ClipTo(const TRect& area) {
  const TRect clip = Clipped(area);
  // An empty clip is passed as a zero-sized rectangle, which lets nothing through; a null pointer
  // would switch clipping off.
  const SDL_Rect sdlClip = ToSdl(clip.IsEmpty() ? TRect{} : clip);
  SDL_SetClipRect(surface_, &sdlClip);
}

void SurfaceCanvas::FillRect(const TRect& rect, TColor color) {
  const TRect area = ToDevice(rect);
  ClipTo(area);
  const TColor rgb = ColorToRGB(color);
  const SDL_Rect sdlArea = ToSdl(area);
  SDL_FillRect(surface_, &sdlArea, SDL_MapRGB(surface_->format, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
}

void SurfaceCanvas::TextRect(const TRect& rect, const std::string& text, const TFont& font,
                             TTextPlacement placement) {
  // The renderer returns null for an empty text, and the size of its surface is read below.
  if (text.empty()) return;
  const TRect area = ToDevice(rect);
  const int resolution = Scale().PixelsPerInch();
  TextRenderer::Face face = placement.ShrinkToFit ? text_.FittingFace(font, text, area.Width(), resolution)
                                                  : text_.FaceFor(font, resolution);
  // The rendered text is as wide as the text and as tall as the font's line.
  SDL_Surface* rendered = placement.Background
                              ? text_.RenderOn(face, text, font.Color, *placement.Background, surface_->format->format)
                              : text_.Render(face, text, font.Color);
  const TPoint corner = vcl::PlaceText(area, {rendered->w, rendered->h}, placement);
  SDL_Rect target{corner.X, corner.Y, rendered->w, rendered->h};
  ClipTo(area);
  SDL_BlitSurface(rendered, nullptr, surface_, &target);
}

}  // namespace sdl
