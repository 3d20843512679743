#include "web/CanvasPainter.h"

#include <cmath>

#include "vcl/TextLayout.h"
#include "web/CssFont.h"
#include "web/Page.h"

namespace web {

namespace {

std::uint32_t Rgb(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return (static_cast<std::uint32_t>(GetRValue(rgb)) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb);
}

TSize MeasureCss(const std::string& text, const std::string& css) {
  const double height = std::ceil(kordevan_canvas_font_ascent(css.c_str())) +
                        std::ceil(kordevan_canvas_font_descent(css.c_str()));
  return {static_cast<int>(std::ceil(kordevan_canvas_text_width(text.c_str(), css.c_str()))),
          static_cast<int>(height)};
}

}  // namespace

TSize MeasureText(const std::string& text, const TFont& font, int pixelsPerInch) {
  return MeasureCss(text, CssFont(font, pixelsPerInch));
}

void CanvasPainter::FillRect(const TRect& rect, TColor color) {
  const TRect area = Clipped(ToDevice(rect));
  if (area.IsEmpty()) return;
  kordevan_canvas_fill_rect(area.Left, area.Top, area.Width(), area.Height(), Rgb(color));
}

void CanvasPainter::TextRect(const TRect& rect, const std::string& text, const TFont& font,
                             TTextPlacement placement) {
  if (text.empty()) return;
  const TRect area = ToDevice(rect);
  const TRect visible = Clipped(area);
  if (visible.IsEmpty()) return;
  int resolution = Scale().PixelsPerInch();
  if (placement.ShrinkToFit) {
    // The text's size follows the resolution it is drawn at, as on the desktop.
    resolution = vcl::FittingSize(resolution, area.Width(),
                                  [&](int candidate) { return MeasureText(text, font, candidate).cx; });
  }
  const std::string css = CssFont(font, resolution);
  const TSize extent = MeasureCss(text, css);
  const TPoint corner = vcl::PlaceText(area, extent, placement);
  kordevan_canvas_draw_text(text.c_str(), css.c_str(), corner.X, corner.Y, Rgb(font.Color), visible.Left,
                            visible.Top, visible.Right, visible.Bottom,
                            placement.Background ? static_cast<std::int32_t>(Rgb(*placement.Background)) : -1,
                            extent.cx, extent.cy);
}

}  // namespace web
