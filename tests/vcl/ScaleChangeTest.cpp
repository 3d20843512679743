// A program of its own: it brings up a platform whose window's scale and pixels the test changes, the one
// way every backend reports a new DPI, pixel ratio or output scale (TForm::ScaleChanged) and a window whose
// pixels are all new (TForm::SurfaceReplaced).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Pointer.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace {

// Remembers what was painted on it: the fills, as "x,y,width,height colour".
class RecordingSurface : public vcl::Surface {
 public:
  void FillRect(const TRect& area, TColor rgb) override {
    fills.push_back(std::to_string(area.Left) + "," + std::to_string(area.Top) + "," + std::to_string(area.Width()) +
                    "," + std::to_string(area.Height()) + " " + std::to_string(rgb));
  }
  TSize TextExtent(const vcl::FontFace&, const std::string& text) override {
    return {10 * static_cast<int>(text.size()), 20};
  }
  void DrawTextRun(const vcl::FontFace&, const std::string&, TPoint, TColor, const TRect&,
                   std::optional<TColor>) override {}
  std::vector<std::string> fills;
};

// A window at whatever scale and client extent the test gives it, which writes down its refits and its
// paints. With `newBufferOnRefit` its refit replaces its pixels, as a window with a buffer of a new size
// does.
class ScalableWindow : public vcl::FormWindow {
 public:
  explicit ScalableWindow(TForm& form) : form_(form) {}
  void SetTitle(const std::string&) override {}
  void SetCursor(TCursor) override {}
  void SetClientSize(int width, int height) override {
    log.push_back("fit " + std::to_string(scale.ToDevice(width)) + "x" + std::to_string(scale.ToDevice(height)));
    if (newBufferOnRefit) form_.SurfaceReplaced();
  }
  vcl::DeviceScale Scale() const override { return scale; }
  TSize ClientExtent() const override { return extent; }
  vcl::Surface& BeginPaint() override {
    surface.fills.clear();
    return surface;
  }
  void EndPaint(const std::vector<TRect>& areas) override {
    for (const TRect& area : areas) {
      log.push_back("paint " + std::to_string(area.Width()) + "x" + std::to_string(area.Height()));
    }
  }

  vcl::DeviceScale scale;
  TSize extent;
  bool newBufferOnRefit = false;
  RecordingSurface surface;
  std::vector<std::string> log;

 private:
  TForm& form_;
};

ScalableWindow* shownWindow = nullptr;

// A form without a frame: its client area is all of it.
TFormDesign Frameless() {
  TFormDesign design;
  design.BorderStyle = bsNone;
  return design;
}

class ScalablePlatform : public vcl::Platform {
 public:
  TSize TextExtent(const vcl::FontFace&, const std::string& text) override {
    return {10 * static_cast<int>(text.size()), 20};
  }
  std::unique_ptr<vcl::FormWindow> ShowWindow(TForm& form) override {
    auto window = std::make_unique<ScalableWindow>(form);
    shownWindow = window.get();
    return window;
  }
  void RunMessageLoop() override {}
  void ShowErrorBox(const std::string&, const std::string&) override {}
};

class ScaleChangeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Application->UseBackend({"test", [] { return std::make_unique<ScalablePlatform>(); }});
    Application->Initialize();
  }
  void SetUp() override {
    form.ClientWidth = 200;
    form.ClientHeight = 100;
    panel->Parent = &form;
    panel->SetBounds(10, 10, 50, 50);
    panel->OnClick = [this](TObject*) { clicks++; };
    form.Show();
    Application->PaintChanges();
    // Held down on the panel, and lit: what the form shows before its scale changes.
    pointer.Down(mbLeft, 20, 20);
    panel->Color = clRed;
    Application->PaintChanges();
    window().log.clear();
  }
  ScalableWindow& window() { return *shownWindow; }
  // Whether the last paint filled the panel's area, in device pixels, in its colour.
  bool PaintedPanelAt(const std::string& box) {
    const std::string fill = box + " " + std::to_string(ColorToRGB(clRed));
    const auto& fills = window().surface.fills;
    return std::find(fills.begin(), fills.end(), fill) != fills.end();
  }

  TForm form{nullptr, Frameless()};
  TPanel* panel = new TPanel(&form);
  Pointer pointer{form.Input()};
  int clicks = 0;
};

// Whether the window's refit replaces its buffer or not, the new scale is painted once, all of it, at once.
TEST_F(ScaleChangeTest, ANewScaleRefitsTheWindowAndPaintsAllOfItOnceKeepingWhatTheFormShows) {
  for (const bool newBuffer : {false, true}) {
    SCOPED_TRACE(newBuffer ? "a new buffer" : "the same buffer");
    window().newBufferOnRefit = newBuffer;
    window().scale = vcl::DeviceScale::FromFactor(newBuffer ? 1.5 : 2);
    window().log.clear();
    form.ScaleChanged();
    Application->PaintChanges();
    EXPECT_EQ(window().log, newBuffer ? (std::vector<std::string>{"fit 300x150", "paint 300x150"})
                                      : (std::vector<std::string>{"fit 400x200", "paint 400x200"}));
    // The panel painted at the new size, still red.
    EXPECT_TRUE(PaintedPanelAt(newBuffer ? "15,15,75,75" : "20,20,100,100"));
  }
  // Still held: the release on the panel clicks it.
  pointer.Up(mbLeft, 20, 20);
  EXPECT_EQ(clicks, 1);
}

// New pixels outside a refit (a restored context, a buffer the system resized): the whole window at once,
// showing what it showed, and as far as the system's client area reaches beyond the form's model of it.
TEST_F(ScaleChangeTest, ANewSurfaceIsPaintedWholeAtOnce) {
  struct Case {
    const char* window;
    TSize extent;
    const char* painted;
  };
  const Case cases[] = {
      {"the form's client area", {}, "paint 200x100"},
      {"a larger client area", {205, 103}, "paint 205x103"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    window().extent = c.extent;
    window().log.clear();
    form.SurfaceReplaced();
    EXPECT_EQ(window().log, std::vector<std::string>{c.painted});
    EXPECT_TRUE(PaintedPanelAt("10,10,50,50"));
    Application->PaintChanges();  // nothing more to paint
    EXPECT_EQ(window().log, std::vector<std::string>{c.painted});
  }
}

}  // namespace
