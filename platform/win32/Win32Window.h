#pragma once
// The window that shows a form: a tool window with the system's frame and a taskbar button with the
// program's icon, its client area painted from an off-screen buffer at the monitor's DPI, the mouse
// handed to the form's input dispatcher in design units, and the cursor of the control under the pointer.

#include <optional>
#include <set>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/DeviceScale.h"
#include "win32/DpiFunctions.h"
#include "win32/GdiFonts.h"
#include "win32/OffscreenBuffer.h"
#include "win32/WindowIcons.h"
#include "win32/WindowsApi.h"

namespace win32 {

class Win32Window : public vcl::FormWindow {
 public:
  // `dpi` says what DPI the window's monitor has: the system's functions, or a test's.
  Win32Window(TForm& form, GdiFonts& fonts, const DpiFunctions& dpi);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  void SetTitle(const std::string& title) override;
  void SetCursor(TCursor cursor) override;
  // The form's Width and Height are the outer size; the system's frame, not the layer's model of one,
  // decides what is left for the client area, so the window takes the outer size.
  void SetClientSize(int width, int height) override;

  HWND Handle() const { return handle_; }
  const vcl::DeviceScale& Scale() const { return scale_; }
  // Paints whatever part of the form changed since the last paint into the buffer, and has the system
  // put those areas on screen.
  void PaintChanges();

 private:
  static LRESULT CALLBACK WindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void HandleMouseMove(LPARAM position);
  void HandleButton(TMouseButton button, bool down, bool doubleClick, LPARAM position);
  // The buttons the form saw go down count as released away from every control, so none clicks.
  void AbandonHeldButtons();
  void ChangeDpi(int dpi, const RECT& suggested);
  // Brings the buffer to the client area's size and the monitor's DPI, painted whole.
  void FitBuffer();
  void Paint(const std::vector<TRect>& areas);
  // Where the window goes on screen at its outer size and the monitor's DPI, as the form's Position asks.
  RECT ScreenRect() const;

  TForm& form_;
  GdiFonts& fonts_;
  const DpiFunctions& dpi_;
  HWND handle_ = nullptr;
  vcl::DeviceScale scale_;
  OffscreenBuffer buffer_;
  int bufferDpi_ = 0;
  WindowIcons icons_;
  TCursor cursor_ = crDefault;
  // Where the pointer last was, in client pixels: a move message that does not change it is no move.
  std::optional<POINT> pointer_;
  std::set<TMouseButton> held_;
};

}  // namespace win32
