#pragma once
// What a backend paints with: the only drawing a system has to supply. Everything is in device pixels
// and plain RGB colours; the layer's canvas (DeviceCanvas) has already scaled, clipped and placed it.

#include <optional>
#include <string>

#include "vcl/FontFace.h"
#include "vcl/Graphics.h"
#include "vcl/Types.h"

namespace vcl {

class Surface {
 public:
  virtual ~Surface() = default;

  // Fills an area that lies wholly inside what may be painted.
  virtual void FillRect(const TRect& area, TColor rgb) = 0;
  // A text's advance width and its face's line height.
  virtual TSize TextExtent(const FontFace& face, const std::string& text) = 0;
  // Draws a text's letters over what is there, with the top left corner of its line at `at`, nothing of
  // them outside `clip`. `box`, when given, is the plain colour of the text's box (its extent), which
  // the layer has just filled with it unless the surface DrawsTextBoxes: a backend may draw the letters
  // composed onto it once, a copy where blending them again would cost more, with the same pixels.
  virtual void DrawTextRun(const FontFace& face, const std::string& text, TPoint at, TColor rgb, const TRect& clip,
                           std::optional<TColor> box) = 0;
  // Whether DrawTextRun, given a box, paints every pixel of the box itself (as far as the clip lets it),
  // with one opaque picture of the letters on it: then the layer does not fill the box first.
  virtual bool DrawsTextBoxes() const { return false; }
};

}  // namespace vcl
