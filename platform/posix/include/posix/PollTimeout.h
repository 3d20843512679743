#pragma once
// The timeout poll() takes for a deadline.

#include <chrono>
#include <optional>

namespace posix {

// Milliseconds to wait for `deadline`, rounded up so that the wait never ends before it; -1 for none.
int PollTimeoutMs(std::optional<std::chrono::steady_clock::time_point> deadline);

}  // namespace posix
