#pragma once
// Colours, fonts and the canvas that controls paint on.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "vcl/Classes.h"
#include "vcl/Property.h"
#include "vcl/Sets.h"
#include "vcl/Types.h"

// Red in the low byte, then green, then blue. Values with the top byte 0xFF name a system colour.
enum TColor : std::int32_t {
  clBlack = 0x000000,
  clRed = 0x0000FF,
  clBlue = 0xFF0000,
  clWhite = 0xFFFFFF,
  clBtnShadow = -16777200,     // 0xFF000010
  clBtnHighlight = -16777196,  // 0xFF000014
  clWindowText = -16777208,    // 0xFF000008
  clBtnFace = -16777201,       // 0xFF00000F
};

constexpr TColor RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<TColor>(red | (green << 8) | (blue << 16));
}
constexpr std::uint8_t GetRValue(TColor color) { return static_cast<std::uint8_t>(color & 0xFF); }
constexpr std::uint8_t GetGValue(TColor color) { return static_cast<std::uint8_t>((color >> 8) & 0xFF); }
constexpr std::uint8_t GetBValue(TColor color) { return static_cast<std::uint8_t>((color >> 16) & 0xFF); }

// Resolves a system colour to the plain colour it stands for; plain colours are returned as they are.
TColor ColorToRGB(TColor color);

namespace vcl {
// a * b / c rounded half away from zero, as the framework converts between points and pixels.
int MulDiv(int a, int b, int c);
}  // namespace vcl

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

using TFontCharset = std::uint8_t;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset GREEK_CHARSET = 161;

// Size in points and Height in pixels are two views of one value, at the screen's 96 pixels per inch:
// a negative Height is the character height, as the framework has it. The font remembers which of the two
// it was given last, so that at another resolution it is scaled from what was given, rounded once.
class TFont : public TObject {
 public:
  static constexpr int PixelsPerInch = 96;

  TFont();
  void Assign(const TFont& source);

  Property<std::string> Name;
  AccessorProperty<int> Height;
  AccessorProperty<int> Size;
  // Whether the font was last given by its Size rather than its Height.
  bool GivenInPoints() const { return givenInPoints_; }
  Property<TColor> Color;
  Property<TFontStyles> Style;
  Property<TFontCharset> Charset;

  // Called after any property changed; the control that owns the font repaints or resizes.
  std::function<void()> OnChange;

 private:
  void SetHeight(int height, bool givenInPoints);
  void Changed();

  int height_ = -11;
  bool givenInPoints_ = false;
};

enum class THorizontalPlacement { Left, Center, Right };
enum class TVerticalPlacement { Top, Center, Bottom };

// Where a text goes within a rectangle. A shrinking text wider than the rectangle is drawn in the same
// font scaled down just enough to fit; otherwise text that does not fit is clipped at the rectangle.
// With a background, the text's box is painted in that colour behind the letters, as an opaque brush
// does, and with FillsRect the rest of the rectangle too, as a control's face behind its caption (every
// pixel once); without a background the letters are drawn over whatever is there.
struct TTextPlacement {
  THorizontalPlacement Horizontal = THorizontalPlacement::Left;
  TVerticalPlacement Vertical = TVerticalPlacement::Top;
  bool ShrinkToFit = false;
  std::optional<TColor> Background;
  bool FillsRect = false;
};

// A surface to paint on; everything drawn is clipped to the clip rectangle.
class TCanvas {
 public:
  virtual ~TCanvas() = default;
  // Where the control being painted has its top left corner, and the part of the form it may touch;
  // both in the form's client coordinates, in design units, as everything a control paints is: the canvas
  // scales to the device's pixels itself. Every other coordinate is relative to the origin.
  virtual void SetOrigin(TPoint origin) = 0;
  virtual void SetClipRect(const TRect& clip) = 0;
  virtual void FillRect(const TRect& rect, TColor color) = 0;
  virtual void TextRect(const TRect& rect, const std::string& text, const TFont& font,
                        TTextPlacement placement) = 0;
};
