#pragma once
// Counts the presses of a quick series, as the desktop does, since Wayland leaves it to its clients: a press
// of the same button within the double-click time and distance of the one before adds one to its series.

#include <cstdint>

#include "vcl/Controls.h"

namespace wayland {

class ClickCounter {
 public:
  static constexpr std::uint32_t kDoubleClickMs = 500;
  static constexpr double kDoubleClickDistance = 4;

  // A press at `timeMs` (the compositor's clock) and at a point in the window's units; returns its place
  // in its series, 1 for a press on its own.
  int Press(TMouseButton button, std::uint32_t timeMs, double x, double y);
  // The next press starts a new series (the pointer went elsewhere in between).
  void Reset() { count_ = 0; }

 private:
  int count_ = 0;
  TMouseButton button_ = mbLeft;
  std::uint32_t timeMs_ = 0;
  double x_ = 0;
  double y_ = 0;
};

}  // namespace wayland
