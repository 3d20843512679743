#pragma once
// What every backend's canvas shares: the painting control's origin and clip in design units, and the
// step from those units to the device's pixels at its scale. A backend only fills and draws text.

#include "vcl/DeviceScale.h"
#include "vcl/Graphics.h"

namespace vcl {

class DeviceCanvas : public TCanvas {
 public:
  void SetOrigin(TPoint origin) override { origin_ = origin; }
  void SetClipRect(const TRect& clip) override { clip_ = clip; }

 protected:
  explicit DeviceCanvas(DeviceScale scale) : scale_(scale) {}

  const DeviceScale& Scale() const { return scale_; }
  // A rectangle of the painting control, in the device's pixels.
  TRect ToDevice(const TRect& rect) const {
    return scale_.ToDevice(
        TRect{rect.Left + origin_.X, rect.Top + origin_.Y, rect.Right + origin_.X, rect.Bottom + origin_.Y});
  }
  // The part of a device area that the clip rectangle lets through.
  TRect Clipped(const TRect& area) const { return scale_.ToDevice(clip_).Intersection(area); }

 private:
  DeviceScale scale_;
  TPoint origin_;
  TRect clip_;
};

}  // namespace vcl
