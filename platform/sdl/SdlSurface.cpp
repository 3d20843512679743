/*
 * Draws filled rectangles and clipped text onto an SDL surface, taking the text's pictures from
 * the shared font caches.
 */
#include "sdl/SdlSurface.h"

namespace sdl {

namespace {

SDL_Rect ToSdl(const TRect& rect) { return {rect.Left, rect.Top, rect.Width(), rect.Height()}; }

}  // namespace

void SdlSurface::FillRect(const TRect& area, TColor rgb) {
  // DrawTextRun leaves its clip on the surface, and SDL_FillRect obeys it, so it is lifted first.
  SDL_SetClipRect(surface_, nullptr);
  const SDL_Rect sdlArea = ToSdl(area);
  SDL_FillRect(surface_, &sdlArea, SDL_MapRGB(surface_->format, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
}

TSize SdlSurface::TextExtent(const vcl::FontFace& face, const std::string& text) { return fonts_.Extent(face, text); }

void SdlSurface::DrawTextRun(const vcl::FontFace& face, const std::string& text, TPoint at, TColor rgb,
                             const TRect& clip, std::optional<TColor> box) {
  // With a box colour the picture comes opaque and in this surface's own format, so the blit is a
  // plain copy; without one the letters are blended onto what is there.
  SDL_Surface* rendered = box ? fonts_.RenderOn(face, text, rgb, *box, surface_->format->format)
                              : fonts_.Render(face, text, rgb);
  if (!rendered) return;
  const SDL_Rect sdlClip = ToSdl(clip);
  SDL_SetClipRect(surface_, &sdlClip);
  SDL_Rect target{at.X, at.Y, rendered->w, rendered->h};
  SDL_BlitSurface(rendered, nullptr, surface_, &target);
}

}  // namespace sdl
