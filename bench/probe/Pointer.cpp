/*
 * Sends fake pointer events to the X server, adding the window's origin to the client coordinates
 * it is given. The benchmark runs first build a fixed path of points, which Follow walks round and
 * round at a steady pace with clicks mixed in. Moves and presses are only flushed, while a release
 * and the end of a run also wait until the server has handled them.
 */
#include "Pointer.h"

#include <X11/extensions/XTest.h>

#include <stdexcept>
#include <vector>

#include "Clock.h"
#include "Panels.h"

namespace probe {

namespace {

// Back and forth along each row: through the two rows of months, the heading, the two rows of days,
// crossing every panel's edges and the gaps between them.
std::vector<Point> StrokePath() {
  constexpr int kRows[] = {34, 94, 160, 194, 239};
  constexpr int kLeft = 2, kRight = 366, kStep = 4;
  std::vector<Point> path;
  bool rightward = true;
  for (const int y : kRows) {
    // Steps 0 to 91 take x from 2 to 366, so each row adds 92 points and the whole path has 460.
    for (int step = 0; kLeft + step * kStep <= kRight; ++step) {
      path.push_back({rightward ? kLeft + step * kStep : kRight - step * kStep, y});
    }
    rightward = !rightward;
  }
  return path;
}

// Nine laps, each at its own point of every panel: the panels' corners and centres, two pixels inside.
std::vector<Point> PanelSweepPath() {
  constexpr int kInset = 2;
  std::vector<Point> path;
  for (int lap = 0; lap < 9; ++lap) {
    for (const bench::PanelBox& panel : bench::kPanels) {
      // A month panel at x = 5, 58 wide, gives across = 53, so lap % 3 puts x at 7, 33 or 60; lap
      // / 3 picks the height the same way.
      const int across = panel.width - 1 - 2 * kInset, down = panel.height - 1 - 2 * kInset;
      path.push_back({panel.x + kInset + across * (lap % 3) / 2, panel.y + kInset + down * (lap / 3) / 2});
    }
  }
  return path;
}

}  // namespace

Pointer::Pointer(Display* display, int originX, int originY) : display_(display), originX_(originX), originY_(originY) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor)) {
    throw std::runtime_error("the X server has no XTEST extension");
  }
}

void Pointer::Send() { XFlush(display_); }

void Pointer::MoveTo(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), originX_ + x, originY_ + y, CurrentTime);
  Send();
}

void Pointer::Press() {
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  Send();
}

void Pointer::Release() {
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

void Pointer::ClickAt(int x, int y) {
  MoveTo(x, y);
  Press();
  Release();
}

void Pointer::Strokes(int events, double intervalMs) { Follow(StrokePath(), events, intervalMs); }

void Pointer::PanelSweep(int events, double intervalMs) { Follow(PanelSweepPath(), events, intervalMs); }

void Pointer::Follow(const std::vector<Point>& path, int events, double intervalMs) {
  double next = NowMs();
  auto paced = [&] {
    // Each due time is counted from the one before, not from now, so a late event does not delay
    // the rest: overdue ones go out without a sleep.
    next += intervalMs;
    SleepUntilMs(next);
  };
  for (int sent = 0, moves = 0; sent < events;) {
    const Point& point = path[static_cast<std::size_t>(moves) % path.size()];
    MoveTo(point.x, point.y);
    ++moves;
    ++sent;
    paced();
    // A click uses up two events and is sent only if both fit, so the button is never left down:
    // 12 events are ten moves and a click, 11 are eleven moves.
    if (moves % 10 == 0 && sent + 2 <= events) {
      Press();
      paced();
      Release();
      paced();
      sent += 2;
    }
  }
  XSync(display_, False);
}

}  // namespace probe
