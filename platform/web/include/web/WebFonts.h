#pragma once
// A face as the page's canvas names it: a CSS font shorthand for the faces the page serves, and the line
// that a text of it takes.

#include <string>

#include "vcl/FontFace.h"

namespace web {

// The family the page serves for a font name, as fontconfig resolves it on Linux: "Arial" and "Arial
// Narrow" to their metric twins, anything else to the page's sans font.
std::string FamilyFor(const std::string& name);

// The shorthand for a face, at its pixel height: e.g. `bold 35px "Liberation Sans", sans-serif`.
std::string CssFont(const vcl::FontFace& face);

// How far a face's line reaches above and below its baseline, in whole pixels.
struct LineMetrics {
  int ascent;
  int descent;
};

// The line of a face in the page's own font of its family, from that font's horizontal header, rounded as
// browsers round it. Known rather than asked of the canvas, which not every supported browser can say
// (TextMetrics.fontBoundingBoxAscent came to Firefox in version 116), and the same in every engine.
LineMetrics LineMetricsOf(const vcl::FontFace& face);

}  // namespace web
