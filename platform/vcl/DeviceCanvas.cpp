/*
 * Turns fills and text given in a control's own design units into device-pixel calls on the
 * surface. Coordinates are shifted by the origin, scaled, then cut to the clip, which is in form
 * units and takes no shift. Origin and clip must therefore be set before a control paints, and
 * system colours become RGB on the way.
 */
#include "vcl/DeviceCanvas.h"

#include "vcl/TextLayout.h"

namespace vcl {

TRect DeviceCanvas::ToDevice(const TRect& rect) const {
  return scale_.ToDevice(
      TRect{rect.Left + origin_.X, rect.Top + origin_.Y, rect.Right + origin_.X, rect.Bottom + origin_.Y});
}

void DeviceCanvas::FillRect(const TRect& rect, TColor color) {
  const TRect area = Clipped(ToDevice(rect));
  if (!area.IsEmpty()) surface_.FillRect(area, ColorToRGB(color));
}

void DeviceCanvas::FillAround(const TRect& area, const TRect& hole, TColor rgb) {
  if (hole.IsEmpty()) {
    surface_.FillRect(area, rgb);
    return;
  }
  // The strips share no pixel. Area 0,0,100,20 with hole 30,5,70,15 gives 0,0,100,5 then 0,5,30,15
  // then 70,5,100,15 then 0,15,100,20.
  const TRect parts[] = {{area.Left, area.Top, area.Right, hole.Top},
                         {area.Left, hole.Top, hole.Left, hole.Bottom},
                         {hole.Right, hole.Top, area.Right, hole.Bottom},
                         {area.Left, hole.Bottom, area.Right, area.Bottom}};
  for (const TRect& part : parts) {
    if (!part.IsEmpty()) surface_.FillRect(part, rgb);
  }
}

void DeviceCanvas::TextRect(const TRect& rect, const std::string& text, const TFont& font,
                            TTextPlacement placement) {
  const bool fillsRect = placement.Background && placement.FillsRect;
  if (text.empty() && !fillsRect) return;
  const TRect area = ToDevice(rect);
  // The uncut area is kept for fitting and placing, so a partial repaint puts the letters where a
  // full one would.
  const TRect visible = Clipped(area);
  if (visible.IsEmpty()) return;
  if (text.empty()) {
    surface_.FillRect(visible, ColorToRGB(*placement.Background));
    return;
  }
  FontFace face = FontFace::Of(font, scale_.PixelsPerInch());
  if (placement.ShrinkToFit) {
    face.PixelHeight = FittingSize(face.PixelHeight, area.Width(), [&](int height) {
      return surface_.TextExtent(face.AtHeight(height), text).cx;
    });
  }
  const TSize extent = surface_.TextExtent(face, text);
  const TPoint corner = PlaceText(area, extent, placement);
  std::optional<TColor> box;
  if (placement.Background) {
    box = ColorToRGB(*placement.Background);
    // Cut to the visible part, since FillAround needs its hole inside the area it fills.
    const TRect boxArea = Bounds(corner.X, corner.Y, extent.cx, extent.cy).Intersection(visible);
    if (fillsRect) {
      // One fill, the box with the rest, where the letters are drawn over it; the rest alone where the
      // surface paints the box itself.
      if (surface_.DrawsTextBoxes()) {
        FillAround(visible, boxArea, *box);
      } else {
        surface_.FillRect(visible, *box);
      }
    } else if (!boxArea.IsEmpty() && !surface_.DrawsTextBoxes()) {
      surface_.FillRect(boxArea, *box);
    }
  }
  surface_.DrawTextRun(face, text, corner, ColorToRGB(font.Color), visible, box);
}

}  // namespace vcl
