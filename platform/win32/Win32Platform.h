#pragma once
// The platform on the Win32 API: the windows, the fonts, the message loop and the error box.

#include <memory>
#include <vector>

#include "vcl/Platform.h"
#include "win32/GdiFonts.h"
#include "win32/Win32Window.h"

namespace win32 {

class Win32Platform : public vcl::Platform {
 public:
  TSize TextExtent(const std::string& text, const TFont& font) override;
  std::unique_ptr<vcl::FormWindow> ShowWindow(TForm& form) override;
  // Blocks in GetMessage between messages: no timers, no polling.
  void RunMessageLoop() override;
  void ShowErrorBox(const std::string& title, const std::string& message) override;

  // Paints what changed in every window.
  void PaintChanges();

 private:
  class TrackedWindow;

  GdiFonts fonts_;
  std::vector<Win32Window*> windows_;
};

}  // namespace win32
