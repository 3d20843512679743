#pragma once
// How much larger than the design a window's monitor wants things drawn: its DPI over the design's 96.
// The program keeps working in the design's units; only the backend converts, at the window's edge.

#include <cmath>

#include "vcl/Graphics.h"
#include "vcl/Types.h"

namespace win32 {

class DpiScale {
 public:
  explicit DpiScale(int dpi = TFont::PixelsPerInch) : dpi_(dpi) {}

  int Dpi() const { return dpi_; }
  // Every edge is rounded the same way, so areas that meet in the design still meet on screen.
  int ToDevice(int designUnits) const {
    return static_cast<int>(std::lround(static_cast<double>(designUnits) * dpi_ / TFont::PixelsPerInch));
  }
  TRect ToDevice(const TRect& rect) const {
    return {ToDevice(rect.Left), ToDevice(rect.Top), ToDevice(rect.Right), ToDevice(rect.Bottom)};
  }
  // The design point a device pixel lies in.
  int ToDesign(int devicePixels) const {
    return static_cast<int>(std::floor(static_cast<double>(devicePixels) * TFont::PixelsPerInch / dpi_));
  }
  // The design extent that covers a device extent.
  int DesignCovering(int devicePixels) const {
    return static_cast<int>(std::ceil(static_cast<double>(devicePixels) * TFont::PixelsPerInch / dpi_));
  }

 private:
  int dpi_;
};

}  // namespace win32
