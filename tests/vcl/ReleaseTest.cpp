// The release of closed forms' windows counts as a dispatch: a window whose destruction runs a dispatch
// (as a system's window sends messages while it goes) releases nothing under the release under way, and
// what that dispatch closes is released by it.

#include <gtest/gtest.h>

#include "FakePlatform.h"

namespace {

class ReleaseTest : public fake::PlatformTest {};

TEST_F(ReleaseTest, ADispatchRunByAWindowsDestructionReleasesNothingUnderTheRelease) {
  bool firstHeldItsWindow = false;
  bool thirdHeldItsWindow = false;
  TForm first(nullptr, Frameless());
  TForm second(nullptr, Frameless());
  TForm third(nullptr, Frameless());
  first.Show();
  second.Show();
  third.Show();
  WindowOf(second).onDestroyed = [&] {
    Application->Dispatch([&] { third.Close(); });
    firstHeldItsWindow = first.Window() != nullptr;
    thirdHeldItsWindow = third.Window() != nullptr;
  };

  Application->Dispatch([&] {
    first.Close();
    second.Close();
  });

  EXPECT_TRUE(firstHeldItsWindow);
  EXPECT_TRUE(thirdHeldItsWindow);
  EXPECT_EQ(first.Window(), nullptr);
  EXPECT_EQ(second.Window(), nullptr);
  EXPECT_EQ(third.Window(), nullptr);
  EXPECT_FALSE(Application->Dispatching());
}

}  // namespace
