// The SDL backend's events, as its loop hands them to the layer: the buttons held with each, a press the
// window loses, a form closed from a handler, and an exception of any type from a handler.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "ApplicationFixture.h"
#include "sdl/SdlPlatform.h"
#include "sdl/SdlWindow.h"
#include "vcl/ExtCtrls.h"

namespace {

using Log = std::vector<std::string>;

// A form built in code from an empty design, with one panel whose handlers log presses and clicks.
class OnePanelForm : public TForm {
 public:
  explicit OnePanelForm(TComponent* owner) : TForm(owner, TFormDesign{}) {
    ClientWidth = 100;
    ClientHeight = 80;
    panel = new TPanel(this);
    panel->Parent = this;
    // Covers 10 to 60 both ways, so the point (20, 20) used by the tests lies on it.
    panel->SetBounds(10, 10, 50, 50);
    panel->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("down"); };
    panel->OnClick = [this](TObject*) { log.push_back("click"); };
  }
  TPanel* panel;
  Log log;
};

class SdlBackendTest : public ApplicationTest {
 protected:
  void SetUp() override {
    Application->CreateForm(form);
    // Shown before its window is asked for, as the events need that window's id.
    form->Show();
    windowId = static_cast<sdl::SdlWindow*>(form->Window())->Id();
  }
  void TearDown() override {
    delete form;
    // A test's handler refers to variables of its own body, so it must not outlive the test.
    Application->OnException = nullptr;
  }

  void Send(const SDL_Event& event) { static_cast<sdl::SdlPlatform&>(vcl::CurrentPlatform()).HandleEvent(event); }
  void Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.button = {type, 0, windowId, 0, button, Uint8(type == SDL_MOUSEBUTTONDOWN), 1, 0, x, y};
    Send(event);
  }
  // A move with the buttons SDL says are down.
  void Motion(int x, int y, Uint32 state) {
    SDL_Event event{};
    event.motion = {SDL_MOUSEMOTION, 0, windowId, 0, state, x, y, 0, 0};
    Send(event);
  }
  void Click(int x, int y) {
    Button(SDL_MOUSEBUTTONDOWN, x, y);
    Button(SDL_MOUSEBUTTONUP, x, y);
  }
  void WindowEvent(SDL_WindowEventID what) {
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = what;
    Send(event);
  }

  OnePanelForm* form = nullptr;
  Uint32 windowId = 0;
};

// A button event names only its own button: the others held with it are those the last move reported,
// changed by the presses and releases since.
TEST_F(SdlBackendTest, EachEventCarriesTheButtonsHeldAsOfIt) {
  Button(SDL_MOUSEBUTTONDOWN, 20, 20);
  Button(SDL_MOUSEBUTTONDOWN, 20, 20, SDL_BUTTON_RIGHT);
  Button(SDL_MOUSEBUTTONUP, 20, 20, SDL_BUTTON_RIGHT);
  Button(SDL_MOUSEBUTTONUP, 20, 20);  // the left one held throughout: a click
  Button(SDL_MOUSEBUTTONDOWN, 20, 20);
  Motion(25, 25, 0);                  // its release went elsewhere
  Button(SDL_MOUSEBUTTONUP, 25, 25);  // no click
  Click(20, 20);
  EXPECT_EQ(form->log, (Log{"down", "down", "click", "down", "down", "click"}));
}

TEST_F(SdlBackendTest, APressTheWindowLosesClicksNothing) {
  for (SDL_WindowEventID lost : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED}) {
    form->log.clear();
    Button(SDL_MOUSEBUTTONDOWN, 20, 20);
    WindowEvent(lost);
    Button(SDL_MOUSEBUTTONUP, 20, 20);
    Click(20, 20);
    // The first "down" is the press that was lost; its release adds nothing. The full click after
    // it adds "down" and "click", so the loss does not spoil later input.
    EXPECT_EQ(form->log, (Log{"down", "down", "click"})) << "window event " << lost;
  }
}

TEST_F(SdlBackendTest, AFormClosedFromAHandlerLosesItsWindowOnceTheEventIsHandled) {
  // Closes the form while its own click is still being handled. The form object survives, which is
  // why it can be shown again below.
  form->panel->OnClick = [this](TObject*) { form->Close(); };
  Click(20, 20);
  EXPECT_EQ(form->Window(), nullptr);
  EXPECT_EQ(SDL_GetWindowFromID(windowId), nullptr);

  // The window manager's close button goes the same way.
  form->Show();
  // Showing the form again gives it a new window, so the id is read again before the next event.
  windowId = static_cast<sdl::SdlWindow*>(form->Window())->Id();
  WindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(form->Window(), nullptr);
}

TEST_F(SdlBackendTest, AnExceptionOfAnyTypeFromAHandlerIsReportedAndTheNextEventHandled) {
  Log reported;
  Application->OnException = [&](TObject*, Exception* error) { reported.push_back(error->Message()); };
  // An int is no Exception, yet the handler above must still receive an Exception object.
  form->panel->OnClick = [](TObject*) { throw 42; };
  Click(20, 20);
  form->panel->OnClick = [this](TObject*) { form->log.push_back("click"); };
  Click(20, 20);

  EXPECT_EQ(reported.size(), 1u);
  // Both presses are logged, but only the second click, as the first threw instead of logging.
  EXPECT_EQ(form->log, (Log{"down", "down", "click"}));
}

}  // namespace
