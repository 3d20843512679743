#include "win32/Win32Platform.h"

#include "vcl/Forms.h"
#include "win32/SystemError.h"
#include "win32/Utf16.h"
#include "win32/Win32Window.h"

namespace win32 {

TSize Win32Platform::TextExtent(const vcl::FontFace& face, const std::string& text) {
  return fonts_.Extent(face, Utf16(text));
}

std::unique_ptr<vcl::FormWindow> Win32Platform::ShowWindow(TForm& form) {
  return std::make_unique<Win32Window>(form, fonts_, DpiFunctions::System());
}

void Win32Platform::RunMessageLoop() {
  MSG message;
  while (!Application->Terminated()) {
    // What the messages so far changed is painted before the loop waits for more.
    Application->PaintChanges();
    const BOOL received = GetMessageW(&message, nullptr, 0, 0);
    if (received == -1) ThrowLastError("Lost the message queue");
    // WM_QUIT: the system asks the program to end.
    if (received == 0) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Win32Platform::ShowErrorBox(const std::string& title, const std::string& message) {
  // Task-modal: the program's windows take no input until the box is acknowledged.
  MessageBoxW(nullptr, Utf16(message).c_str(), Utf16(title).c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace win32
