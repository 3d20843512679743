#pragma once
// A font as a backend opens it: the TFont's name, style and charset at a whole pixel height.

#include <string>
#include <tuple>

#include "vcl/Graphics.h"

namespace vcl {

// The character height in whole device pixels of a font at a resolution, as the framework rounds it:
// MulDiv(points, pixelsPerInch, 72) for a font given by its Size, MulDiv(-Height, pixelsPerInch, 96) for
// one given by its Height. 26 points is 35 pixels at 96 pixels per inch on every backend.
int FontPixelHeight(const TFont& font, int pixelsPerInch);

struct FontFace {
  std::string Name;
  // The character height (the em) in device pixels; always at least 1.
  int PixelHeight = 1;
  TFontStyles Style;
  TFontCharset Charset = DEFAULT_CHARSET;

  static FontFace Of(const TFont& font, int pixelsPerInch);
  FontFace AtHeight(int pixelHeight) const {
    FontFace face = *this;
    face.PixelHeight = pixelHeight;
    return face;
  }
  // An order, so that backends can keep what they open for a face.
  auto Key() const {
    return std::make_tuple(Name, PixelHeight, Style.Contains(fsBold), Style.Contains(fsItalic),
                           Style.Contains(fsUnderline), Style.Contains(fsStrikeOut), Charset);
  }
  friend bool operator<(const FontFace& a, const FontFace& b) { return a.Key() < b.Key(); }
  friend bool operator==(const FontFace& a, const FontFace& b) { return a.Key() == b.Key(); }
};

}  // namespace vcl
