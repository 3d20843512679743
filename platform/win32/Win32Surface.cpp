/*
 * Draws a form's rectangles and text with GDI on a borrowed device context, whose text modes the
 * constructor sets once for every later draw.
 */
#include "win32/Win32Surface.h"

#include "win32/Utf16.h"

namespace win32 {

namespace {

RECT ToRect(const TRect& rect) { return {rect.Left, rect.Top, rect.Right, rect.Bottom}; }

// GDI expects a COLORREF's top byte to be zero: 0xFF123456 becomes 0x123456.
COLORREF ToColorRef(TColor rgb) { return static_cast<COLORREF>(rgb) & 0xFFFFFF; }

}  // namespace

Win32Surface::Win32Surface(HDC dc, Win32Fonts& fonts) : dc_(dc), fonts_(fonts) {
  // Glyphs leave the pixels behind them as painted, so DrawTextRun can ignore its box colour.
  SetBkMode(dc_, TRANSPARENT);
  SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

void Win32Surface::FillRect(const TRect& area, TColor rgb) {
  // The stock brush takes the context's colour, so no brush is created or freed.
  SetDCBrushColor(dc_, ToColorRef(rgb));
  const RECT target = ToRect(area);
  ::FillRect(dc_, &target, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

TSize Win32Surface::TextExtent(const vcl::FontFace& face, const std::string& text) {
  return fonts_.Extent(face, Utf16(text));
}

void Win32Surface::DrawTextRun(const vcl::FontFace& face, const std::string& text, TPoint at, TColor rgb,
                               const TRect& clip, std::optional<TColor> /*box*/) {
  const std::wstring wide = Utf16(text);
  SelectObject(dc_, fonts_.Font(face));
  SetTextColor(dc_, ToColorRef(rgb));
  const RECT clipped = ToRect(clip);
  ExtTextOutW(dc_, at.X, at.Y, ETO_CLIPPED, &clipped, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
}

}  // namespace win32
