/*
 * Turns paint and measuring requests into calls on the page's canvas, which keeps no state here:
 * each call carries its own colour, font string and clip. Drawing and measuring build the font
 * string the same way, so a measured extent matches the text drawn later.
 */
#include "web/WebCanvas.h"

#include <cmath>

#include "web/Page.h"
#include "web/WebFonts.h"

namespace web {

namespace {

// The page takes colours as 0xRRGGBB.
std::uint32_t PageColour(TColor rgb) {
  // TColor keeps red in its low byte, so the outer bytes swap: 0x0000FF becomes 0xFF0000.
  return (static_cast<std::uint32_t>(GetRValue(rgb)) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb);
}

TSize ExtentIn(const std::string& css, const std::string& text) {
  // Ascent and descent are rounded up separately: 31.2 and 7.3 give 32 + 8 = 40.
  const double height =
      std::ceil(kordevan_canvas_font_ascent(css.c_str())) + std::ceil(kordevan_canvas_font_descent(css.c_str()));
  return {static_cast<int>(std::ceil(kordevan_canvas_text_width(text.c_str(), css.c_str()))),
          static_cast<int>(height)};
}

}  // namespace

void WebCanvas::FillRect(const TRect& area, TColor rgb) {
  kordevan_canvas_fill_rect(area.Left, area.Top, area.Width(), area.Height(), PageColour(rgb));
}

TSize WebCanvas::TextExtent(const vcl::FontFace& face, const std::string& text) {
  return ExtentIn(CssFont(face), text);
}

void WebCanvas::DrawTextRun(const vcl::FontFace& face, const std::string& text, TPoint at, TColor rgb,
                            const TRect& clip, std::optional<TColor> background) {
  const std::string css = CssFont(face);
  // The box is measured only when there is a background to fill; -1 below means none, which no
  // page colour can equal.
  const TSize box = background ? ExtentIn(css, text) : TSize{};
  kordevan_canvas_draw_text(text.c_str(), css.c_str(), at.X, at.Y, PageColour(rgb), clip.Left, clip.Top, clip.Right,
                            clip.Bottom, background ? static_cast<std::int32_t>(PageColour(*background)) : -1, box.cx,
                            box.cy);
}

}  // namespace web
