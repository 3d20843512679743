#pragma once
// The window that shows a form: a tool window with the system's frame and a taskbar button with the
// program's icon, its client area painted from an off-screen buffer at the monitor's DPI, the mouse
// handed to the form's input dispatcher in design units, and the cursor of the control under the pointer.

#include <optional>
#include <vector>

#include "vcl/Forms.h"
#include "win32/DpiFunctions.h"
#include "win32/OffscreenBuffer.h"
#include "win32/Win32Fonts.h"
#include "win32/Win32Surface.h"
#include "win32/WindowIcons.h"
#include "win32/WindowsApi.h"

namespace win32 {

class Win32Window final : public vcl::FormWindow {
 public:
  // `dpi` says what DPI the window's monitor has: the system's functions, or a test's.
  Win32Window(TForm& form, Win32Fonts& fonts, const DpiFunctions& dpi);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  void SetTitle(const std::string& title) override;
  void SetCursor(TCursor cursor) override;
  // The form's Width and Height are the outer size; the system's frame, not the layer's model of one,
  // decides what is left for the client area, so the window takes the outer size (at a new DPI, the
  // place and size the system suggested for it).
  void SetClientSize(int width, int height) override;
  vcl::DeviceScale Scale() const override { return scale_; }
  // The system's frame, not the layer's model of one, decides the client area: it may be larger.
  TSize ClientExtent() const override;
  // The off-screen buffer; the areas painted on it are then invalidated, for the system to have them
  // copied to the screen.
  vcl::Surface& BeginPaint() override;
  void EndPaint(const std::vector<TRect>& areas) override;

  HWND Handle() const { return handle_; }

 private:
  // Hands every message to the window it is for, as one dispatch of the application's: once that has
  // returned, the window may be gone (its form closed), so nothing here touches it afterwards.
  static LRESULT CALLBACK WindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // `keys`: the message's MK_ flags, which say what buttons are down with it.
  void HandleMouseMove(WPARAM keys, LPARAM position);
  void HandleButton(TMouseButton button, bool down, bool doubleClick, WPARAM keys, LPARAM position);
  // The window holds the mouse for as long as a button is down; a message that says none is (its release
  // may have gone elsewhere) ends that.
  void ReleaseCaptureIfNoneHeld(TShiftState held);
  void ChangeDpi(int dpi, const RECT& suggested);
  // Brings the buffer to the client area's size and the monitor's DPI; a new one the form paints all of.
  void FitBuffer();
  // Where the window goes on screen at its outer size and the monitor's DPI, as the form's Position asks.
  RECT ScreenRect() const;

  TForm& form_;
  Win32Fonts& fonts_;
  const DpiFunctions& dpi_;
  HWND handle_ = nullptr;
  vcl::DeviceScale scale_;
  OffscreenBuffer buffer_;
  int bufferDpi_ = 0;
  std::optional<Win32Surface> surface_;
  WindowIcons icons_;
  TCursor cursor_ = crDefault;
  // Where the pointer last was, in client pixels, and the buttons down then: a move message that changes
  // neither is no move.
  std::optional<POINT> pointer_;
  TShiftState pointerButtons_;
  // Where the system asked the window to go at its new DPI, until the form has it refitted.
  std::optional<RECT> suggestedPlace_;
};

}  // namespace win32
