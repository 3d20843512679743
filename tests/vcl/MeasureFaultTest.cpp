// A program of its own: it brings up a platform of its own, whose text measure fails on demand, before
// anything else could bring up the backend's.

#include <gtest/gtest.h>

#include <memory>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

// Measures every text as 10 pixels a letter and 20 high, or throws while told to.
class FaultyMeasurePlatform : public vcl::Platform {
 public:
  static inline bool failing = false;

  TSize TextExtent(const vcl::FontFace&, const std::string& text) override {
    if (failing) throw Exception("cannot measure");
    return {10 * static_cast<int>(text.size()), 20};
  }
  std::unique_ptr<vcl::FormWindow> ShowWindow(TForm&) override { return nullptr; }
  void RunMessageLoop() override {}
  void ShowErrorBox(const std::string&, const std::string&) override {}
};

TEST(MeasureFaultTest, ALabelWhoseMeasureThrewSizesItselfToItsTextAgainOnceItCan) {
  Application->UseBackend({"test", [] { return std::make_unique<FaultyMeasurePlatform>(); }});
  Application->Initialize();
  TForm form(nullptr, TFormDesign{});
  auto* label = new TLabel(&form);
  label->Parent = &form;

  FaultyMeasurePlatform::failing = true;
  EXPECT_THROW(label->Caption = "abc", Exception);
  FaultyMeasurePlatform::failing = false;
  label->Caption = "abcd";

  EXPECT_EQ(label->Width, 40);
  EXPECT_EQ(label->Height, 20);
}

}  // namespace
