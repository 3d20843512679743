/*
 * Draws rectangles and text with GDI on a borrowed device context. Each call converts its design
 * rectangle to device pixels, clips it, and returns early if nothing is left to draw. Fonts come
 * from the shared GdiFonts cache, so the canvas owns no GDI object.
 */
#include "win32/GdiCanvas.h"

#include "vcl/TextLayout.h"
#include "win32/Utf16.h"

namespace win32 {

namespace {

RECT ToRect(const TRect& rect) { return {rect.Left, rect.Top, rect.Right, rect.Bottom}; }

COLORREF ToColorRef(TColor color) { return static_cast<COLORREF>(ColorToRGB(color)) & 0xFFFFFF; }

}  // namespace

GdiCanvas::GdiCanvas(HDC dc, GdiFonts& fonts, vcl::DeviceScale scale) : DeviceCanvas(scale), dc_(dc), fonts_(fonts) {
  // With a transparent background, text leaves the fill behind it intact; the alignment makes the
  // point given to ExtTextOutW the text's top-left corner.
  SetBkMode(dc_, TRANSPARENT);
  SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

void GdiCanvas::FillRect(const TRect& rect, TColor color) {
  const TRect area = Clipped(ToDevice(rect));
  if (area.IsEmpty()) return;
  // The stock DC brush takes its colour from the context, so no brush is created or deleted per
  // fill.
  SetDCBrushColor(dc_, ToColorRef(color));
  const RECT target = ToRect(area);
  ::FillRect(dc_, &target, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void GdiCanvas::TextRect(const TRect& rect, const std::string& text, const TFont& font, TTextPlacement placement) {
  if (text.empty()) return;
  const TRect area = ToDevice(rect);
  const TRect visible = Clipped(area);
  if (visible.IsEmpty()) return;
  const std::wstring wide = Utf16(text);
  const HFONT face = placement.ShrinkToFit ? fonts_.FittingFont(font, wide, area.Width(), Scale())
                                           : fonts_.FontFor(font, Scale());
  const TSize size = fonts_.Extent(face, wide);
  // Text is placed in the whole area, not the visible part, so a partial repaint puts it exactly
  // where it was.
  const TPoint corner = vcl::PlaceText(area, size, placement);
  SelectObject(dc_, face);
  SetTextColor(dc_, ToColorRef(font.Color));
  const RECT clip = ToRect(visible);
  ExtTextOutW(dc_, corner.X, corner.Y, ETO_CLIPPED, &clip, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
}

}  // namespace win32
