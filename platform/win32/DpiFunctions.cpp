#include "win32/DpiFunctions.h"

namespace win32 {

namespace {

// GetDpiForMonitor's MDT_EFFECTIVE_DPI: the DPI the user's scale setting asks the program to draw at.
constexpr int EffectiveDpi = 0;

FARPROC ExportedBy(const wchar_t* module, const char* name) {
  // user32 is loaded already; shcore only from System32 (Windows 7 without the update that knows that
  // flag has no shcore anyway).
  HMODULE loaded = GetModuleHandleW(module);
  if (!loaded) loaded = LoadLibraryExW(module, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return loaded ? GetProcAddress(loaded, name) : nullptr;
}

// A found address as the function type it has; through a plain function pointer, which converts to and
// from every other without the compiler's warning about mismatched signatures.
template <typename Function>
Function Find(DpiFunctions::Lookup lookup, const wchar_t* module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(lookup(module, name)));
}

UINT SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

DpiFunctions::DpiFunctions(Lookup lookup)
    : dpiForWindow_(Find<DpiForWindowFunction>(lookup, L"user32.dll", "GetDpiForWindow")),
      dpiForMonitor_(Find<DpiForMonitorFunction>(lookup, L"shcore.dll", "GetDpiForMonitor")),
      systemMetricForDpi_(Find<SystemMetricForDpiFunction>(lookup, L"user32.dll", "GetSystemMetricsForDpi")) {}

const DpiFunctions& DpiFunctions::System() {
  static const DpiFunctions system(&ExportedBy);
  return system;
}

UINT DpiFunctions::DpiForWindow(HWND window) const {
  if (dpiForWindow_) return dpiForWindow_(window);
  UINT x = 0, y = 0;
  if (dpiForMonitor_ &&
      SUCCEEDED(dpiForMonitor_(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), EffectiveDpi, &x, &y)) && x > 0) {
    return x;
  }
  return SystemDpi();
}

int DpiFunctions::SystemMetricForDpi(int index, UINT dpi) const {
  return systemMetricForDpi_ ? systemMetricForDpi_(index, dpi) : GetSystemMetrics(index);
}

}  // namespace win32
