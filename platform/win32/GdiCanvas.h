#pragma once
// The canvas the controls paint on, drawing with GDI on a device context (the window's off-screen
// buffer), at the monitor's DPI.

#include "vcl/DeviceScale.h"
#include "win32/GdiFonts.h"
#include "win32/WindowsApi.h"

namespace win32 {

class GdiCanvas : public TCanvas {
 public:
  GdiCanvas(HDC dc, GdiFonts& fonts, vcl::DeviceScale scale);

  void SetOrigin(TPoint origin) override { origin_ = origin; }
  void SetClipRect(const TRect& clip) override { clip_ = clip; }
  void FillRect(const TRect& rect, TColor color) override;
  void TextRect(const TRect& rect, const std::string& text, const TFont& font, TTextPlacement placement) override;

 private:
  // From the painting control's design units to the device's pixels.
  TRect ToDevice(const TRect& rect) const;
  // The part of a device area that the clip rectangle lets through.
  TRect Clipped(const TRect& area) const { return scale_.ToDevice(clip_).Intersection(area); }

  HDC dc_;
  GdiFonts& fonts_;
  vcl::DeviceScale scale_;
  TPoint origin_;
  TRect clip_;
};

}  // namespace win32
