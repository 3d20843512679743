/*
 * Follows a form from its design through its constructor and OnCreate to closing, and checks its
 * frame sizes, the fonts its controls inherit and the areas it paints. RecordingForm appends what
 * it sees at each stage to a list shared by the file, which SetUp empties before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ApplicationFixture.h"
#include "vcl/ExtCtrls.h"

namespace {

std::vector<std::string> events;

// A form whose constructor body and OnCreate write down what they see.
class RecordingForm : public TForm {
 public:
  // CreateForm fills this reference before the constructor body runs, which the body checks by
  // comparing it with this.
  static RecordingForm* Instance;

  // Design runs before the TForm base exists, so it may only store the pointer in closures and
  // must not touch the form's members.
  explicit RecordingForm(TComponent* owner) : TForm(owner, Design(this)) {
    events.push_back("body sees caption " + Caption() + ", client " + std::to_string(ClientWidth) + "x" +
                     std::to_string(ClientHeight) + (Instance == this ? ", reference filled" : ""));
    // These are outer sizes and replace the ones that followed from the designed client area.
    Height = 290;
    Width = 375;
  }

  void Created(TObject*) {
    events.push_back("OnCreate sees " + std::to_string(Width) + "x" + std::to_string(Height));
  }
  void Closing(TObject*, TCloseAction& action) {
    events.push_back("OnClose");
    // The action is passed by reference, so the form's answer goes back to Close through it.
    action = answer;
  }
  TCloseAction answer = caHide;

 private:
  static TFormDesign Design(RecordingForm* form) {
    TFormDesign design;
    design.BorderStyle = bsToolWindow;
    design.Caption = "Designed";
    design.ClientWidth = 123;
    design.ClientHeight = 92;
    design.OnCreate = Closure(form, &RecordingForm::Created);
    design.OnClose = Closure(form, &RecordingForm::Closing);
    return design;
  }
};
RecordingForm* RecordingForm::Instance = nullptr;

class FormTest : public ApplicationTest {
 protected:
  void SetUp() override { events.clear(); }
  void TearDown() override {
    delete RecordingForm::Instance;
    RecordingForm::Instance = nullptr;  // the next test may make no form of its own
  }
};

TEST_F(FormTest, DesignThenConstructorBodyThenOnCreate) {
  Application->CreateForm(RecordingForm::Instance);

  EXPECT_EQ(events, (std::vector<std::string>{"body sees caption Designed, client 123x92, reference filled",
                                              "OnCreate sees 375x290"}));
  EXPECT_EQ(Application->MainForm(), RecordingForm::Instance);
}

TEST_F(FormTest, OldCreateOrderIsRefusedAndTheFormUndone) {
  struct OldOrderForm : TForm {
    explicit OldOrderForm(TComponent* owner) : TForm(owner, Design()) {}
    static TFormDesign Design() {
      TFormDesign design;
      design.OldCreateOrder = true;
      return design;
    }
  };
  OldOrderForm* form = nullptr;
  EXPECT_THROW(Application->CreateForm(form), Exception);
  // The reference is filled early in creation, so a failed constructor has to clear it again, or
  // the caller would keep a pointer to a destroyed form.
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(FormTest, ToolWindowFrameSeparatesOuterAndClientSize) {
  Application->CreateForm(RecordingForm::Instance);
  RecordingForm& form = *RecordingForm::Instance;

  // The tool window's frame takes 6 pixels across and 24 down: 375 - 6 = 369 and 290 - 24 = 266.
  // Writing a client size adds the same amounts back, so 100 x 50 becomes 106 x 74.
  EXPECT_EQ(form.ClientWidth, 369);
  EXPECT_EQ(form.ClientHeight, 266);
  form.ClientWidth = 100;
  form.ClientHeight = 50;
  EXPECT_EQ(form.Width, 106);
  EXPECT_EQ(form.Height, 74);
}

TEST_F(FormTest, ClosingAsksOnCloseAndEndsTheApplicationUnlessRefused) {
  Application->CreateForm(RecordingForm::Instance);
  RecordingForm& form = *RecordingForm::Instance;

  // caNone refuses the close, so the application must still be running before the second attempt.
  form.answer = caNone;
  form.Close();
  EXPECT_FALSE(Application->Terminated());

  form.answer = caHide;
  form.Close();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(events.back(), "OnClose");
}

TEST_F(FormTest, ControlsFollowTheParentFontUntilGivenTheirOwn) {
  Application->CreateForm(RecordingForm::Instance);
  RecordingForm& form = *RecordingForm::Instance;
  form.Font->Height = -21;
  form.Font->Charset = DEFAULT_CHARSET;

  auto* panel = new TPanel(&form);
  panel->Parent = &form;
  EXPECT_EQ(panel->Font->Height, -21);
  // Writing any one property gives the panel a font of its own, with the other values kept as
  // inherited so far.
  panel->Font->Name = "Arial Narrow";
  form.Font->Height = -30;
  auto* later = new TPanel(&form);
  // Taking the panel off the form and putting it back would bring in the height of -30 if it still
  // followed the parent's font.
  panel->Parent = nullptr;
  panel->Parent = &form;
  later->Parent = &form;
  EXPECT_EQ(panel->Font->Height, -21);  // has a font of its own now
  EXPECT_EQ(later->Font->Height, -30);
  EXPECT_EQ(panel->Font->Charset, DEFAULT_CHARSET);
}

// Writes down the areas filled, in the canvas's own coordinates.
class FillRecordingCanvas : public TCanvas {
 public:
  void SetOrigin(TPoint origin) override { origin_ = origin; }
  // Clips are ignored, so a fill is recorded at its full size and the form's own can be recognised
  // as its whole client rectangle.
  void SetClipRect(const TRect&) override {}
  void FillRect(const TRect& rect, TColor) override {
    fills.push_back({rect.Left + origin_.X, rect.Top + origin_.Y, rect.Right + origin_.X, rect.Bottom + origin_.Y});
  }
  void TextRect(const TRect&, const std::string&, const TFont&, TTextPlacement) override {}
  std::vector<TRect> fills;

 private:
  TPoint origin_;
};

TEST_F(FormTest, FormPaintsItsOwnColourOnlyWhereNoPanelHidesIt) {
  Application->CreateForm(RecordingForm::Instance);
  RecordingForm& form = *RecordingForm::Instance;
  auto* panel = new TPanel(&form);
  panel->Parent = &form;
  panel->SetBounds(10, 10, 50, 30);
  const TRect wholeForm = form.ClientRect();
  const auto formFilled = [&](const TRect& area) {
    // A fresh canvas for each call keeps fills from an earlier region out of the count.
    FillRecordingCanvas canvas;
    form.PaintRegion(canvas, area);
    return std::count(canvas.fills.begin(), canvas.fills.end(), wholeForm) == 1;
  };

  EXPECT_FALSE(formFilled(panel->BoundsRect()));
  EXPECT_FALSE(formFilled({20, 20, 30, 30}));         // inside the panel
  // One pixel more on each side gives {9, 9, 61, 41}, which the panel no longer covers completely.
  EXPECT_TRUE(formFilled(panel->BoundsRect().Inflated(1)));  // the form shows around it
  panel->Visible = false;
  EXPECT_TRUE(formFilled(panel->BoundsRect()));
}

}  // namespace
