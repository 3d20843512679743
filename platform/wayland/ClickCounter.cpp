#include "wayland/ClickCounter.h"

#include <cmath>

namespace wayland {

int ClickCounter::Press(TMouseButton button, std::uint32_t timeMs, double x, double y) {
  // Unsigned, so that a clock that wrapped around in between still gives the time between.
  const bool series = count_ > 0 && button == button_ && timeMs - timeMs_ <= kDoubleClickMs &&
                      std::abs(x - x_) <= kDoubleClickDistance && std::abs(y - y_) <= kDoubleClickDistance;
  count_ = series ? count_ + 1 : 1;
  button_ = button;
  timeMs_ = timeMs;
  x_ = x;
  y_ = y;
  return count_;
}

}  // namespace wayland
