#pragma once
// The canvas the controls paint on, drawing with GDI on a device context (the window's off-screen
// buffer), at the monitor's DPI.

#include "vcl/DeviceCanvas.h"
#include "win32/GdiFonts.h"
#include "win32/WindowsApi.h"

namespace win32 {

class GdiCanvas : public vcl::DeviceCanvas {
 public:
  GdiCanvas(HDC dc, GdiFonts& fonts, vcl::DeviceScale scale);

  void FillRect(const TRect& rect, TColor color) override;
  void TextRect(const TRect& rect, const std::string& text, const TFont& font, TTextPlacement placement) override;

 private:
  HDC dc_;
  GdiFonts& fonts_;
};

}  // namespace win32
