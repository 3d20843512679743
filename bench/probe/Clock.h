#pragma once
// One clock for every time the probe takes: monotonic, in milliseconds.

#include <time.h>

namespace probe {

inline double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline void SleepMs(double ms) {
  if (ms <= 0) return;
  timespec span{};
  span.tv_sec = static_cast<time_t>(ms / 1e3);
  span.tv_nsec = static_cast<long>((ms - static_cast<double>(span.tv_sec) * 1e3) * 1e6);
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &span, &span) != 0) {
  }
}

inline void SleepUntilMs(double when) { SleepMs(when - NowMs()); }

}  // namespace probe
