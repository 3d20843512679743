// A request to end the program that comes while the loop is busy waits for it, and wakes its wait.

#include <poll.h>

#include <csignal>

#include <gtest/gtest.h>

#include "posix/TerminationSignals.h"

namespace {

class TerminationSignalsTest : public testing::TestWithParam<int> {};

TEST_P(TerminationSignalsTest, ASignalSentBeforeTheWaitEndsIt) {
  posix::TerminationSignals signals;
  EXPECT_FALSE(signals.Take());
  // Sent while the loop is not waiting: blocked, it ends nothing, and is kept for the wait.
  ASSERT_EQ(raise(GetParam()), 0);
  pollfd waited{signals.Descriptor(), POLLIN, 0};
  ASSERT_EQ(poll(&waited, 1, 10000), 1);
  EXPECT_TRUE(signals.Take());
  EXPECT_FALSE(signals.Take());
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsTest, testing::Values(SIGINT, SIGTERM));

}  // namespace
