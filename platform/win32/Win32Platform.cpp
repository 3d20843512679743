#include "win32/Win32Platform.h"

#include <algorithm>

#include "vcl/Forms.h"
#include "win32/SystemError.h"
#include "win32/Utf16.h"

namespace vcl {

std::unique_ptr<Platform> CreatePlatform() { return std::make_unique<win32::Win32Platform>(); }

std::string ProgramName() {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length;
  while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size()) {
    path.resize(path.size() * 2);
  }
  path.resize(length);
  const std::size_t nameStart = path.find_last_of(L"\\/") + 1;
  const std::size_t extension = path.rfind(L'.');
  const std::size_t nameEnd = extension != std::wstring::npos && extension > nameStart ? extension : path.size();
  return win32::Utf8(path.substr(nameStart, nameEnd - nameStart));
}

}  // namespace vcl

namespace win32 {

// A window that leaves the loop's list when it goes.
class Win32Platform::TrackedWindow : public Win32Window {
 public:
  TrackedWindow(TForm& form, GdiFonts& fonts, std::vector<Win32Window*>& list)
      : Win32Window(form, fonts, DpiFunctions::System()), list_(list) {
    list_.push_back(this);
  }
  ~TrackedWindow() override { list_.erase(std::find(list_.begin(), list_.end(), this)); }

 private:
  std::vector<Win32Window*>& list_;
};

TSize Win32Platform::TextExtent(const std::string& text, const TFont& font) {
  // In the design's units: measured at the design's 96 DPI.
  return fonts_.Extent(fonts_.FontFor(font, vcl::DeviceScale()), Utf16(text));
}

std::unique_ptr<vcl::FormWindow> Win32Platform::ShowWindow(TForm& form) {
  return std::make_unique<TrackedWindow>(form, fonts_, windows_);
}

void Win32Platform::RunMessageLoop() {
  MSG message;
  while (!Application->Terminated()) {
    PaintChanges();
    const BOOL received = GetMessageW(&message, nullptr, 0, 0);
    if (received == -1) ThrowLastError("Lost the message queue");
    // WM_QUIT: the system asks the program to end.
    if (received == 0) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Win32Platform::PaintChanges() {
  for (Win32Window* window : windows_) window->PaintChanges();
}

void Win32Platform::ShowErrorBox(const std::string& title, const std::string& message) {
  // Task-modal: the program's windows take no input until the box is acknowledged.
  MessageBoxW(nullptr, Utf16(message).c_str(), Utf16(title).c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace win32
