#pragma once
// The per-monitor DPI functions that older Windows lacks, found at run time: the program also starts on
// Windows 7 SP1 and 8.1. A window's DPI comes from GetDpiForWindow (Windows 10 1607 and later), else
// from its monitor's GetDpiForMonitor (8.1), else from the screen's system-wide DPI (7); metrics from
// GetSystemMetricsForDpi, else GetSystemMetrics. Nothing else in the backend calls them by name, and
// the backend is compiled against Windows 7's headers, which do not declare them.

#include "win32/WindowsApi.h"

namespace win32 {

class DpiFunctions {
 public:
  // Where a function is found: the address a system DLL exports under a name, or null where it has none.
  using Lookup = FARPROC (*)(const wchar_t* module, const char* name);

  // Looks every function up once, with `lookup`.
  explicit DpiFunctions(Lookup lookup);
  // The system's own, looked up with GetProcAddress on first use.
  static const DpiFunctions& System();

  // The DPI of the monitor the window is on, or the system's.
  UINT DpiForWindow(HWND window) const;
  // A metric (GetSystemMetrics' index) at `dpi`, or at the system's DPI.
  int SystemMetricForDpi(int index, UINT dpi) const;

 private:
  using DpiForWindowFunction = UINT(WINAPI*)(HWND);
  using DpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int type, UINT* x, UINT* y);
  using SystemMetricForDpiFunction = int(WINAPI*)(int, UINT);

  DpiForWindowFunction dpiForWindow_;
  DpiForMonitorFunction dpiForMonitor_;
  SystemMetricForDpiFunction systemMetricForDpi_;
};

}  // namespace win32
