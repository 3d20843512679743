#pragma once
// How much larger than the design the desktop wants things drawn: its font resolution (Xft.dpi in the
// X resources, as desktop settings write it) over the design's 96 pixels per inch. The program keeps
// working in the design's units; only the backend converts, at the window's edge.

#include <SDL.h>

#include <cmath>

#include "vcl/Graphics.h"
#include "vcl/Types.h"

namespace sdl {

class DisplayScale {
 public:
  explicit DisplayScale(double factor = 1.0) : factor_(factor) {}

  double Factor() const { return factor_; }
  // Every edge is rounded the same way, so areas that meet in the design still meet on screen.
  int ToDevice(int designUnits) const { return static_cast<int>(std::lround(designUnits * factor_)); }
  TRect ToDevice(const TRect& rect) const {
    return {ToDevice(rect.Left), ToDevice(rect.Top), ToDevice(rect.Right), ToDevice(rect.Bottom)};
  }
  int ToDesign(int devicePixels) const { return static_cast<int>(std::floor(devicePixels / factor_)); }
  // The resolution to rasterise text at, so that it is drawn at the scaled size, not stretched.
  int PixelsPerInch() const { return ToDevice(TFont::PixelsPerInch); }

 private:
  double factor_;
};

// The desktop's scale for a window; 1 where the desktop sets no resolution, or one at or below 96.
DisplayScale DisplayScaleOf(SDL_Window* window);

}  // namespace sdl
