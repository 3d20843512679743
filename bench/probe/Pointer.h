#pragma once
// Pointer input through XTest, in the window's client coordinates: single moves and clicks, and the
// benchmark's strokes across the panels.

#include <X11/Xlib.h>

#include <vector>

namespace probe {

struct Point {
  int x, y;
};

class Pointer {
 public:
  // `originX`, `originY`: the client area's top-left corner on the screen.
  Pointer(Display* display, int originX, int originY);

  void MoveTo(int x, int y);
  void Press();
  // Returns when the server has the release: the moment a click's sound is timed from.
  void Release();
  void ClickAt(int x, int y);

  // Sends `events` pointer events, one every `intervalMs`: moves in horizontal strokes along the rows of
  // month panels, the heading and the rows of day panels, with a left click (a press and a release) after
  // every tenth move.
  void Strokes(int events, double intervalMs);
  // The same, with every move landing on a panel other than the one before: lap after lap through the
  // nineteen panels in turn, each lap at another point inside them.
  void PanelSweep(int events, double intervalMs);

 private:
  void Send();
  void Follow(const std::vector<Point>& path, int events, double intervalMs);

  Display* display_;
  int originX_;
  int originY_;
};

}  // namespace probe
