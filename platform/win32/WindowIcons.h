#pragma once
// The program's icon (MAINICON) on a window's caption and taskbar button, in the sizes the window's
// DPI asks for, picked from the icon's own images rather than scaled from one.

#include "win32/WindowsApi.h"

namespace win32 {

class WindowIcons {
 public:
  WindowIcons() = default;
  ~WindowIcons() { Release(); }
  WindowIcons(const WindowIcons&) = delete;
  WindowIcons& operator=(const WindowIcons&) = delete;

  // Gives the window the icon at the sizes of `dpi`; without the resource the window keeps its class's.
  void Apply(HWND window, int dpi);

 private:
  void Release();

  HICON big_ = nullptr;
  HICON small_ = nullptr;
};

}  // namespace win32
