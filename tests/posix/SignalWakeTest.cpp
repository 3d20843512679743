// A request to end the program that comes while the loop is busy is kept for it, and wakes its wait.

#include <poll.h>

#include <csignal>

#include <gtest/gtest.h>

#include "posix/SignalWake.h"

namespace {

class SignalWakeTest : public testing::TestWithParam<int> {};

TEST_P(SignalWakeTest, ASignalSentBeforeTheWaitEndsIt) {
  posix::SignalWake signals;
  EXPECT_FALSE(signals.TakeQuitRequest());
  // Sent while the loop is not waiting: it ends nothing by itself, and is kept for the wait.
  ASSERT_EQ(raise(GetParam()), 0);
  pollfd waited{signals.Fd(), POLLIN, 0};
  ASSERT_EQ(poll(&waited, 1, 10000), 1);
  EXPECT_TRUE(signals.TakeQuitRequest());
  EXPECT_FALSE(signals.TakeQuitRequest());
  waited.revents = 0;
  EXPECT_EQ(poll(&waited, 1, 0), 0) << "the request, once taken, still wakes the wait";
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalWakeTest, testing::Values(SIGINT, SIGTERM));

}  // namespace
