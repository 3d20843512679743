#pragma once
// How much larger than the design a device wants things drawn: its resolution in pixels per inch over the
// design's 96. The program works in the design's units; a backend converts at the window's edge, and
// every backend rounds the same way.

#include <cmath>

#include "vcl/Graphics.h"
#include "vcl/Types.h"

namespace vcl {

class DeviceScale {
 public:
  explicit DeviceScale(double pixelsPerInch = TFont::PixelsPerInch) : pixelsPerInch_(pixelsPerInch) {}
  static DeviceScale FromFactor(double factor) { return DeviceScale(factor * TFont::PixelsPerInch); }

  double Factor() const { return pixelsPerInch_ / TFont::PixelsPerInch; }
  // The resolution to rasterise text at, so that it is drawn at the scaled size, not stretched.
  int PixelsPerInch() const { return static_cast<int>(std::lround(pixelsPerInch_)); }
  bool IsIdentity() const { return pixelsPerInch_ == TFont::PixelsPerInch; }
  friend bool operator==(const DeviceScale&, const DeviceScale&) = default;

  // Every edge is rounded the same way, so areas that meet in the design still meet on the device.
  int ToDevice(int designUnits) const {
    return static_cast<int>(std::lround(designUnits * pixelsPerInch_ / TFont::PixelsPerInch));
  }
  TRect ToDevice(const TRect& rect) const {
    return {ToDevice(rect.Left), ToDevice(rect.Top), ToDevice(rect.Right), ToDevice(rect.Bottom)};
  }
  // The design point a device pixel lies in.
  int ToDesign(double devicePixels) const {
    return static_cast<int>(std::floor(devicePixels * TFont::PixelsPerInch / pixelsPerInch_));
  }
  // The design point painted at the device pixel that holds a point. Edges round half up, so at a scale
  // such as 1.5 a pixel whose middle is a unit's own edge is still the unit before it's: a touch on a
  // control's outermost pixel is the control's.
  int DesignAtPixel(double devicePixels) const {
    const double pixel = std::floor(devicePixels);
    const int design = ToDesign(pixel + 0.5);
    return ToDevice(design) > pixel ? design - 1 : design;
  }
  // The design extent that covers a device extent.
  int DesignCovering(int devicePixels) const {
    return static_cast<int>(std::ceil(devicePixels * TFont::PixelsPerInch / pixelsPerInch_));
  }

 private:
  double pixelsPerInch_;
};

}  // namespace vcl
