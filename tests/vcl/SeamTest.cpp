// What the layer does for every backend alike: repainting what a hidden control covered, input on a form
// that is not at the screen's corner, a press the system cancels, a form closed from its own handler,
// and exceptions of any type from a handler.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationFixture.h"
#include "Pointer.h"
#include "vcl/ExtCtrls.h"

namespace {

using Log = std::vector<std::string>;

// A form away from the screen's corner, with one panel; both write down their events.
class SeamForm : public TForm {
 public:
  // The panel covers 10 to 60 both ways in the form's client area, and the handlers log the
  // coordinates they receive: a press at 20,30 reaches the panel as 10,20.
  explicit SeamForm(TComponent* owner) : TForm(owner, TFormDesign{}) {
    Left = 300;
    Top = 200;
    ClientWidth = 200;
    ClientHeight = 100;
    panel = new TPanel(this);
    panel->Parent = this;
    panel->SetBounds(10, 10, 50, 50);
    panel->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
      log.push_back("panel down " + std::to_string(x) + "," + std::to_string(y));
    };
    panel->OnClick = [this](TObject*) { log.push_back("panel click"); };
    OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
      log.push_back("form down " + std::to_string(x) + "," + std::to_string(y));
    };
    OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
      log.push_back("form move " + std::to_string(x) + "," + std::to_string(y));
    };
  }

  TPanel* panel;
  Log log;
};

class SeamTest : public ApplicationTest {
 protected:
  // Not the main form: closing it leaves the application running for the tests that follow.
  ~SeamTest() override {
    // The form's owner is the application, which outlives the test, so the form is deleted here
    // instead of staying until the owner goes.
    delete form;
    Application->OnException = nullptr;
  }
  void Click(int x, int y) { pointer.Click(x, y); }

  SeamForm* form = new SeamForm(Application);
  // Declared after the form because its initialiser takes the form's input; members are
  // initialised in the order of declaration.
  Pointer pointer{form->Input()};
};

TEST_F(SeamTest, ABackendGivenOnceTheApplicationIsInitialisedIsRefused) {
  // Caught by hand instead of with a throw assertion, so that the message can be compared as well.
  try {
    Application->UseBackend({"late", [] { return std::unique_ptr<vcl::Platform>(); }});
    ADD_FAILURE() << "the late backend was taken";
  } catch (const Exception& refused) {
    EXPECT_EQ(refused.Message(), "A backend was given to an application already initialised");
  }
}

TEST_F(SeamTest, HidingAControlRepaintsTheAreaItCovered) {
  // Empties what building the form had invalidated; otherwise the next region taken would hold
  // more than the area the panel covered.
  form->TakeInvalidRegion();
  form->panel->Visible = false;
  const std::vector<TRect> hidden = form->TakeInvalidRegion();
  form->panel->Visible = true;
  const std::vector<TRect> shown = form->TakeInvalidRegion();

  EXPECT_EQ(hidden, (std::vector<TRect>{form->panel->BoundsRect()}));
  EXPECT_EQ(shown, (std::vector<TRect>{form->panel->BoundsRect()}));
}

TEST_F(SeamTest, EventsOnTheBareFormArriveInItsClientCoordinatesWhereverItIsOnScreen) {
  pointer.Move(150, 80);
  // Left of the panel and below it, so the form itself gets this press.
  pointer.Down(mbLeft, 5, 70);
  pointer.Up(mbLeft, 5, 70);
  pointer.Down(mbLeft, 20, 30);

  EXPECT_EQ(form->log, (Log{"form move 150,80", "form down 5,70", "panel down 10,20"}));
}

// The move after the cancel reaches the form, which shows the capture is gone, and the release
// over the panel logs no click. The full click at the end shows that the panel still answers to a
// new press.
TEST_F(SeamTest, ACancelledPressEndsWithoutAClickAndReleasesTheCapture) {
  pointer.Down(mbLeft, 20, 20);
  form->Input().CancelPress();
  pointer.Move(150, 80);  // no longer the panel's
  pointer.Up(mbLeft, 20, 20);
  Click(20, 20);

  EXPECT_EQ(form->log, (Log{"panel down 10,10", "form move 150,80", "panel down 10,10", "panel click"}));
}

TEST_F(SeamTest, AFormClosedFromItsOwnHandlerKeepsItsWindowUntilTheDispatchReturns) {
  form->Show();
  bool windowDuringHandler = false;
  form->panel->OnClick = [this, &windowDuringHandler](TObject*) {
    form->Close();
    // Read after the close but still inside the handler: the window has to last until the dispatch
    // that runs the handler is over.
    windowDuringHandler = form->Window() != nullptr;
  };
  Application->Dispatch([&] { Click(20, 20); });

  EXPECT_TRUE(windowDuringHandler);
  EXPECT_EQ(form->Window(), nullptr);
}

TEST_F(SeamTest, AnExceptionOfAnyTypeFromAHandlerIsReportedAndInputGoesOn) {
  Log reported;
  Application->OnException = [&](TObject*, Exception* error) { reported.push_back(error->Message()); };
  // Generic, so that each error is thrown with its own type: a framework exception, a standard one
  // or a plain int.
  const auto throwing = [](auto error) { return [error](TObject*) { throw error; }; };

  form->panel->OnClick = throwing(Exception("framework error"));
  Application->Dispatch([&] { Click(20, 20); });
  form->panel->OnClick = throwing(std::runtime_error("library error"));
  Application->Dispatch([&] { Click(20, 20); });
  form->panel->OnClick = throwing(42);
  Application->Dispatch([&] { Click(20, 20); });
  // Thrown by the dispatched function itself, so the report can't depend on a control's event
  // being under way.
  Application->Dispatch([] { throw std::string("thrown outside any handler"); });
  pointer.Move(150, 80);

  ASSERT_EQ(reported.size(), 4u);
  EXPECT_EQ(reported[0], "framework error");
  EXPECT_EQ(reported[1], "library error");
  // An int carries no message of its own, so the test asks only that some text is reported.
  EXPECT_FALSE(reported[2].empty());
  EXPECT_EQ(form->log.back(), "form move 150,80");
}

}  // namespace
