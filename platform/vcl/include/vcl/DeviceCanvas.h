#pragma once
// The canvas controls paint on, over a backend's surface at the device's scale. It owns the policy every
// backend would otherwise repeat: the painting control's origin and clip, the step from design units to
// device pixels, the font's pixel height at the device's resolution, where a text goes (placed as asked,
// shrunk to fit, clipped to its rectangle) and the box behind a text with a background.

#include "vcl/DeviceScale.h"
#include "vcl/Graphics.h"
#include "vcl/Surface.h"

namespace vcl {

class DeviceCanvas final : public TCanvas {
 public:
  DeviceCanvas(Surface& surface, DeviceScale scale) : surface_(surface), scale_(scale) {}

  void SetOrigin(TPoint origin) override { origin_ = origin; }
  void SetClipRect(const TRect& clip) override { clip_ = clip; }
  void FillRect(const TRect& rect, TColor color) override;
  void TextRect(const TRect& rect, const std::string& text, const TFont& font, TTextPlacement placement) override;

 private:
  // A rectangle of the painting control, in device pixels.
  TRect ToDevice(const TRect& rect) const;
  // The part of a device area that the clip rectangle lets through.
  TRect Clipped(const TRect& area) const { return scale_.ToDevice(clip_).Intersection(area); }
  // Fills a device area but for a hole inside it (or none, when the hole is empty).
  void FillAround(const TRect& area, const TRect& hole, TColor rgb);

  Surface& surface_;
  DeviceScale scale_;
  TPoint origin_;
  TRect clip_;
};

}  // namespace vcl
