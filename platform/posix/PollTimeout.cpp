/*
 * Converts the time left until a steady-clock deadline into poll()'s int timeout.
 */
#include "posix/PollTimeout.h"

#include <algorithm>
#include <climits>

namespace posix {

int PollTimeoutMs(std::optional<std::chrono::steady_clock::time_point> deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
  // A past deadline gives 0, never a negative that would wait forever; a far one stops at INT_MAX.
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

}  // namespace posix
