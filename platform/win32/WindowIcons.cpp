/*
 * Loads the program's icon in two sizes and puts both on a window. Apply loads the new pair, hands
 * it to the window and only then releases the old pair, so the window is not left with destroyed
 * icons.
 */
#include "win32/WindowIcons.h"

namespace win32 {

void WindowIcons::Apply(HWND window, int dpi) {
  HICON bigIcon = LoadProgramIcon(SM_CXICON, SM_CYICON, dpi);
  HICON smallIcon = LoadProgramIcon(SM_CXSMICON, SM_CYSMICON, dpi);
  // Both or neither: when one size fails, the other is destroyed and the earlier pair stays in
  // use.
  if (!bigIcon || !smallIcon) {
    if (bigIcon) DestroyIcon(bigIcon);
    if (smallIcon) DestroyIcon(smallIcon);
    return;
  }
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
  // The window no longer shows the icons it had, which were ours to destroy.
  Release();
  big_ = bigIcon;
  small_ = smallIcon;
}

HICON WindowIcons::LoadProgramIcon(int widthMetric, int heightMetric, int dpi) const {
  const auto size = [&](int metric) { return dpi_.SystemMetricForDpi(metric, static_cast<UINT>(dpi)); };
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size(widthMetric),
                                       size(heightMetric), LR_DEFAULTCOLOR));
}

void WindowIcons::Release() {
  if (big_) DestroyIcon(big_);
  if (small_) DestroyIcon(small_);
  // Cleared so that a later Release does not destroy the same handles twice.
  big_ = small_ = nullptr;
}

}  // namespace win32
