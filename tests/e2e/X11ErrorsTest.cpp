// Runs on a real X server (under xvfb-run): SDL's wake-up of a window that has just closed must not end
// the program, and other X errors must still be taken as seriously as before.

#include <gtest/gtest.h>

#include <cstdlib>

// After gtest: Xlib defines macros (None, Bool) that gtest's own names would collide with.
#include <X11/Xlib.h>

#include "sdl/X11Errors.h"

namespace {

// Runs a request on a window that no longer exists, on a connection of its own, and waits for the answer.
template <typename Request>
void OnAClosedWindow(Request request) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) std::exit(3);
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(display, window);
  request(display, window);
  XSync(display, False);
  XCloseDisplay(display);
}

// What SDL's wake-up does when it comes too late: an event sent to a window that has closed.
void SendToAClosedWindow() {
  OnAClosedWindow([](Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 32;
    XSendEvent(display, window, False, NoEventMask, &event);
  });
}

void MapAClosedWindow() {
  OnAClosedWindow([](Display* display, Window window) { XMapWindow(display, window); });
}

class X11ErrorsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(X11ErrorsTest, LateWakeupOfAClosedWindowIsHarmless) {
  EXPECT_EXIT(
      {
        sdl::IgnoreWakeupsOfClosedWindows();
        SendToAClosedWindow();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(X11ErrorsTest, WithoutItXlibWouldEndTheProgram) {
  EXPECT_EXIT(
      {
        SendToAClosedWindow();
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "BadWindow");
}

TEST_F(X11ErrorsTest, OtherErrorsStillEndTheProgram) {
  EXPECT_EXIT(
      {
        sdl::IgnoreWakeupsOfClosedWindows();
        MapAClosedWindow();
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "BadWindow");
}

}  // namespace
