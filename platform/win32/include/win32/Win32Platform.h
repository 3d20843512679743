#pragma once
// The platform on the Win32 API: the windows, the fonts, the message loop and the error box.

#include <memory>

#include "vcl/Platform.h"
#include "win32/Win32Fonts.h"

namespace win32 {

class Win32Platform final : public vcl::Platform {
 public:
  TSize TextExtent(const vcl::FontFace& face, const std::string& text) override;
  std::unique_ptr<vcl::FormWindow> ShowWindow(TForm& form) override;
  // Blocks in GetMessage between messages: no timers, no polling.
  void RunMessageLoop() override;
  void ShowErrorBox(const std::string& title, const std::string& message) override;

 private:
  Win32Fonts fonts_;
};

}  // namespace win32
