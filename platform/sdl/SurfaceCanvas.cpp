#include "sdl/SurfaceCanvas.h"

namespace sdl {

namespace {

SDL_Rect ToSdl(const TRect& rect) { return {rect.Left, rect.Top, rect.Width(), rect.Height()}; }

int Place(int start, int room, int size, bool center, bool end) {
  if (center) return start + (room - size) / 2;
  if (end) return start + room - size;
  return start;
}

}  // namespace

TRect SurfaceCanvas::ToSurface(const TRect& rect) const {
  return scale_.ToDevice(
      TRect{rect.Left + origin_.X, rect.Top + origin_.Y, rect.Right + origin_.X, rect.Bottom + origin_.Y});
}

void SurfaceCanvas::ClipTo(const TRect& area) {
  const TRect clip = scale_.ToDevice(clip_).Intersection(area);
  const SDL_Rect sdlClip = ToSdl(clip.IsEmpty() ? TRect{} : clip);
  SDL_SetClipRect(surface_, &sdlClip);
}

void SurfaceCanvas::FillRect(const TRect& rect, TColor color) {
  const TRect area = ToSurface(rect);
  ClipTo(area);
  const TColor rgb = ColorToRGB(color);
  const SDL_Rect sdlArea = ToSdl(area);
  SDL_FillRect(surface_, &sdlArea, SDL_MapRGB(surface_->format, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
}

void SurfaceCanvas::TextRect(const TRect& rect, const std::string& text, const TFont& font,
                             TTextPlacement placement) {
  if (text.empty()) return;
  const TRect area = ToSurface(rect);
  const int resolution = scale_.PixelsPerInch();
  TextRenderer::Face face = placement.ShrinkToFit ? text_.FittingFace(font, text, area.Width(), resolution)
                                                  : text_.FaceFor(font, resolution);
  // The rendered text is as wide as the text and as tall as the font's line.
  SDL_Surface* rendered = placement.Background
                              ? text_.RenderOn(face, text, font.Color, *placement.Background, surface_->format->format)
                              : text_.Render(face, text, font.Color);
  SDL_Rect target{Place(area.Left, area.Width(), rendered->w, placement.Horizontal == THorizontalPlacement::Center,
                        placement.Horizontal == THorizontalPlacement::Right),
                  Place(area.Top, area.Height(), rendered->h, placement.Vertical == TVerticalPlacement::Center,
                        placement.Vertical == TVerticalPlacement::Bottom),
                  rendered->w, rendered->h};
  ClipTo(area);
  SDL_BlitSurface(rendered, nullptr, surface_, &target);
}

}  // namespace sdl
