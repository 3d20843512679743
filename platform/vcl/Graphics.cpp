/*
 * Resolves system colours and keeps a font's owner informed of changes. A write that alters a
 * stored property runs Changed, which calls OnChange; Size stores nothing and reads and writes
 * Height instead.
 */
#include "vcl/Graphics.h"

#include <cmath>

namespace {

// The classic desktop scheme's values of the system colours the controls use.
TColor SystemColor(std::uint8_t index) {
  switch (index) {
    case 0x08: return clBlack;                // window text
    case 0x0F: return RGB(0xF0, 0xF0, 0xF0);  // button face
    case 0x10: return RGB(0x80, 0x80, 0x80);  // button shadow
    case 0x14: return clWhite;                // button highlight
    default: return clBlack;
  }
}

}  // namespace

// The product is taken in double, so it cannot overflow int; c must not be zero. A Height of -11
// reads as Size 8 (8.25 rounded), and Size 8 writes back -11 (10.67 rounded).
int vcl::MulDiv(int a, int b, int c) { return static_cast<int>(std::lround(static_cast<double>(a) * b / c)); }

TColor ColorToRGB(TColor color) {
  if ((static_cast<std::uint32_t>(color) >> 24) == 0xFF) return SystemColor(static_cast<std::uint8_t>(color & 0xFF));
  return color;
}

TFont::TFont()
    : Name("MS Sans Serif", [this] { Changed(); }),
      Height(-11, [this] { Changed(); }),
      Size([this] { return -vcl::MulDiv(Height, 72, PixelsPerInch); },
           [this](int points) { Height = -vcl::MulDiv(points, PixelsPerInch, 72); }),
      Color(clWindowText, [this] { Changed(); }),
      Style(TFontStyles(), [this] { Changed(); }),
      Charset(DEFAULT_CHARSET, [this] { Changed(); }) {}

// Size follows from Height. OnChange runs once for each property that differs, not once for the
// whole copy.
void TFont::Assign(const TFont& source) {
  Name = source.Name();
  Height = source.Height();
  Color = source.Color();
  Style = source.Style();
  Charset = source.Charset();
}

void TFont::Changed() {
  if (OnChange) OnChange();
}
