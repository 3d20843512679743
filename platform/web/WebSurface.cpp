#include "web/WebSurface.h"

#include <cmath>

#include "web/Page.h"
#include "web/WebFonts.h"

namespace web {

namespace {

// The page takes colours as 0xRRGGBB.
std::uint32_t PageColour(TColor rgb) {
  return (static_cast<std::uint32_t>(GetRValue(rgb)) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb);
}

TSize ExtentIn(const vcl::FontFace& face, const std::string& css, const std::string& text) {
  const LineMetrics line = LineMetricsOf(face);
  const double width = kordevan_canvas_text_width(text.c_str(), css.c_str());
  // A width the page cannot give (not a finite number) is no width rather than an undefined conversion.
  return {std::isfinite(width) && width > 0 ? static_cast<int>(std::ceil(width)) : 0, line.ascent + line.descent};
}

}  // namespace

void WebSurface::FillRect(const TRect& area, TColor rgb) {
  kordevan_canvas_fill_rect(area.Left, area.Top, area.Width(), area.Height(), PageColour(rgb));
}

TSize WebSurface::TextExtent(const vcl::FontFace& face, const std::string& text) {
  return ExtentIn(face, CssFont(face), text);
}

void WebSurface::DrawTextRun(const vcl::FontFace& face, const std::string& text, TPoint at, TColor rgb,
                             const TRect& clip, std::optional<TColor> /*box*/) {
  kordevan_canvas_draw_text(text.c_str(), CssFont(face).c_str(), at.X, at.Y, LineMetricsOf(face).ascent,
                            PageColour(rgb), clip.Left, clip.Top, clip.Right, clip.Bottom);
}

}  // namespace web
