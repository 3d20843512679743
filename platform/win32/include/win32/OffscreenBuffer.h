#pragma once
// The picture of a window's client area, kept in memory: painting goes here, and the window copies from
// it when the system asks it to paint, so nothing on screen is ever seen half drawn.

#include "win32/WindowsApi.h"

namespace win32 {

class OffscreenBuffer {
 public:
  OffscreenBuffer() = default;
  ~OffscreenBuffer();
  OffscreenBuffer(const OffscreenBuffer&) = delete;
  OffscreenBuffer& operator=(const OffscreenBuffer&) = delete;

  // Makes the buffer `width` x `height` pixels in the window's format; its content is then undefined.
  void Resize(HWND window, int width, int height);
  HDC Dc() const { return dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void CopyTo(HDC target, const RECT& area) const;

 private:
  void Release();

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ originalBitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace win32
