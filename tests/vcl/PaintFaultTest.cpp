// A paint that throws: what it did not paint stays invalid for the next paint, and it asks for no paint
// of its own, so that a paint that keeps failing is not repeated without end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakePlatform.h"

namespace {

// A control that cannot paint while told so.
class FailingControl : public TControl {
 public:
  using TControl::TControl;
  void Paint(TCanvas&) override {
    if (failing) throw Exception("cannot paint");
  }
  bool failing = false;
};

class PaintFaultTest : public fake::PlatformTest {
 protected:
  void SetUp() override {
    Application->OnException = [this](TObject*, Exception* error) { reported.push_back(error->Message()); };
    fine->Parent = &form;
    fine->SetBounds(100, 10, 50, 50);
    failing->Parent = &form;
    failing->SetBounds(10, 10, 50, 50);
    form.Show();
    Application->PaintChanges();
    WindowOf(form).shown.clear();
  }
  void TearDown() override { Application->OnException = nullptr; }

  TForm form{nullptr, Frameless()};
  FailingControl* fine = new FailingControl(&form);
  FailingControl* failing = new FailingControl(&form);
  std::vector<std::string> reported;
};

TEST_F(PaintFaultTest, WhatAFailedPaintLeftUnpaintedIsPaintedNextTime) {
  fake::Window& window = WindowOf(form);
  failing->failing = true;
  fine->Invalidate();
  failing->Invalidate();
  const int requestsBefore = window.paintRequests;
  Application->PaintChanges();

  EXPECT_EQ(reported, std::vector<std::string>{"cannot paint"});
  // What was painted before the failure is shown; the failed area is not asked for again.
  EXPECT_EQ(window.shown, std::vector<TRect>{fine->BoundsRect()});
  EXPECT_EQ(window.paintRequests, requestsBefore);

  // The next change asks for a paint, which paints what failed with it.
  failing->failing = false;
  fine->Invalidate();
  EXPECT_EQ(window.paintRequests, requestsBefore + 1);
  window.shown.clear();
  Application->PaintChanges();
  EXPECT_EQ(window.shown, (std::vector<TRect>{failing->BoundsRect(), fine->BoundsRect()}));
}

}  // namespace
