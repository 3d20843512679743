#include "sdl/SdlSurface.h"

#include <algorithm>

namespace sdl {

namespace {

SDL_Rect ToSdl(const TRect& rect) { return {rect.Left, rect.Top, rect.Width(), rect.Height()}; }

}  // namespace

void SdlSurface::FillRect(const TRect& area, TColor rgb) {
  const Uint32 pixel = SDL_MapRGB(surface_->format, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
  if (surface_->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface_)) {
    SDL_SetClipRect(surface_, nullptr);
    const SDL_Rect sdlArea = ToSdl(area);
    SDL_FillRect(surface_, &sdlArea, pixel);
    return;
  }
  // The board's fills are small (a panel's face, a bevel's edge), and the presenter reads them straight
  // back: plain stores through the cache cost less than SDL's fill, which streams past the cache as for
  // a large area.
  const TRect inside = area.Intersection({0, 0, surface_->w, surface_->h});
  if (inside.IsEmpty()) return;
  auto* row = static_cast<Uint8*>(surface_->pixels) + inside.Top * surface_->pitch + inside.Left * 4;
  for (int y = inside.Top; y < inside.Bottom; ++y, row += surface_->pitch) {
    std::fill_n(reinterpret_cast<Uint32*>(row), inside.Width(), pixel);
  }
}

TSize SdlSurface::TextExtent(const vcl::FontFace& face, const std::string& text) { return fonts_.Extent(face, text); }

void SdlSurface::DrawTextRun(const vcl::FontFace& face, const std::string& text, TPoint at, TColor rgb,
                             const TRect& clip, std::optional<TColor> box) {
  SDL_Surface* rendered = box ? fonts_.RenderOn(face, text, rgb, *box, surface_->format->format)
                              : fonts_.Render(face, text, rgb);
  if (!rendered) return;
  const SDL_Rect sdlClip = ToSdl(clip);
  SDL_SetClipRect(surface_, &sdlClip);
  SDL_Rect target{at.X, at.Y, rendered->w, rendered->h};
  SDL_BlitSurface(rendered, nullptr, surface_, &target);
}

}  // namespace sdl
