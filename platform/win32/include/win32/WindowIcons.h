#pragma once
// The program's icon (MAINICON) on a window's caption and taskbar button, in the sizes the window's
// DPI asks for, picked from the icon's own images rather than scaled from one.

#include "win32/DpiFunctions.h"
#include "win32/WindowsApi.h"

namespace win32 {

class WindowIcons {
 public:
  explicit WindowIcons(const DpiFunctions& dpi) : dpi_(dpi) {}
  ~WindowIcons() { Release(); }
  WindowIcons(const WindowIcons&) = delete;
  WindowIcons& operator=(const WindowIcons&) = delete;

  // Gives the window the icon at the sizes of `dpi`; without the resource the window keeps its class's.
  void Apply(HWND window, int dpi);

 private:
  HICON LoadProgramIcon(int widthMetric, int heightMetric, int dpi) const;
  void Release();

  const DpiFunctions& dpi_;
  HICON big_ = nullptr;
  HICON small_ = nullptr;
};

}  // namespace win32
