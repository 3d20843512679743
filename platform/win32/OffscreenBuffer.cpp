/*
 * Owns a memory device context with a bitmap selected into it. Resize must succeed before Dc gives
 * something to draw on; CopyTo then copies an area to the same coordinates in the target.
 */
#include "win32/OffscreenBuffer.h"

#include "win32/SystemError.h"

namespace win32 {

OffscreenBuffer::~OffscreenBuffer() { Release(); }

void OffscreenBuffer::Release() {
  if (dc_) {
    // A bitmap cannot be deleted while selected, so the original one goes back first.
    SelectObject(dc_, originalBitmap_);
    DeleteDC(dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
  dc_ = nullptr;
  bitmap_ = nullptr;
  width_ = height_ = 0;
}

void OffscreenBuffer::Resize(HWND window, int width, int height) {
  // The requested size is what is remembered: 0 x 0 makes a one-pixel bitmap, yet a repeated 0 x 0
  // request still returns here.
  if (dc_ && width == width_ && height == height_) return;
  Release();
  HDC windowDc = GetDC(window);
  if (!windowDc) ThrowLastError("Cannot draw in the window");
  dc_ = CreateCompatibleDC(windowDc);
  // A bitmap of no size would be monochrome; the buffer keeps at least one pixel.
  bitmap_ = dc_ ? CreateCompatibleBitmap(windowDc, width > 0 ? width : 1, height > 0 ? height : 1) : nullptr;
  ReleaseDC(window, windowDc);
  if (!bitmap_) {
    Release();
    ThrowLastError("Cannot make the window's picture");
  }
  originalBitmap_ = SelectObject(dc_, bitmap_);
  width_ = width;
  height_ = height;
}

void OffscreenBuffer::CopyTo(HDC target, const RECT& area) const {
  if (!dc_) return;
  BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, dc_, area.left, area.top,
         SRCCOPY);
}

}  // namespace win32
