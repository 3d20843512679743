#pragma once
// A platform of the tests' own, for what no real backend does on demand: its windows write down the
// paints the layer asks for and shows, and run what a test gives them when they are destroyed (as a
// system's window sends messages while it goes); its error box fails while told to.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "vcl/Forms.h"

inline void PrintTo(const TRect& rect, std::ostream* out) {
  *out << "{" << rect.Left << ", " << rect.Top << ", " << rect.Right << ", " << rect.Bottom << "}";
}

namespace fake {

// Paints nothing and measures every text as nothing.
class NullSurface : public vcl::Surface {
 public:
  void FillRect(const TRect&, TColor) override {}
  TSize TextExtent(const vcl::FontFace&, const std::string&) override { return {}; }
  void DrawTextRun(const vcl::FontFace&, const std::string&, TPoint, TColor, const TRect&,
                   std::optional<TColor>) override {}
};

class Window : public vcl::FormWindow {
 public:
  ~Window() override {
    if (onDestroyed) onDestroyed();
  }
  void SetTitle(const std::string&) override {}
  void SetCursor(TCursor) override {}
  void SetClientSize(int, int) override {}
  vcl::DeviceScale Scale() const override { return vcl::DeviceScale(); }
  void PaintRequested() override { ++paintRequests; }
  vcl::Surface& BeginPaint() override { return surface_; }
  void EndPaint(const std::vector<TRect>& areas) override { shown.insert(shown.end(), areas.begin(), areas.end()); }

  std::function<void()> onDestroyed;
  int paintRequests = 0;
  // Every area shown, in the order the paints showed them.
  std::vector<TRect> shown;

 private:
  NullSurface surface_;
};

class Platform : public vcl::Platform {
 public:
  TSize TextExtent(const vcl::FontFace&, const std::string&) override { return {}; }
  std::unique_ptr<vcl::FormWindow> ShowWindow(TForm&) override { return std::make_unique<Window>(); }
  void RunMessageLoop() override {}
  void ShowErrorBox(const std::string&, const std::string& message) override {
    errorBoxes.push_back(message);
    if (errorBoxFails) throw std::runtime_error("the error box cannot be shown");
  }

  bool errorBoxFails = false;
  std::vector<std::string> errorBoxes;
};

// Brings up the fake platform once, for every suite of the program.
class PlatformTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (Application->PlatformIfInitialized()) return;
    Application->UseBackend({"test", [] { return std::make_unique<Platform>(); }});
    Application->Initialize();
  }
  static Platform& platform() { return static_cast<Platform&>(vcl::CurrentPlatform()); }
  static Window& WindowOf(const TForm& form) { return static_cast<Window&>(*form.Window()); }
  // A form without a frame, its client area all of it.
  static TFormDesign Frameless() {
    TFormDesign design;
    design.BorderStyle = bsNone;
    design.ClientWidth = 200;
    design.ClientHeight = 100;
    return design;
  }
};

}  // namespace fake
