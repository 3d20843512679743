// Nothing escapes the guard: not an error box that throws, nor an OnException that does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakePlatform.h"

namespace {

class GuardTest : public fake::PlatformTest {
 protected:
  // The application and its platform outlive each test, so a handler, a failing box or recorded
  // messages left behind would reach the next one.
  void TearDown() override {
    Application->OnException = nullptr;
    platform().errorBoxFails = false;
    platform().errorBoxes.clear();
  }
};

TEST_F(GuardTest, AnErrorBoxThatThrowsEndsInTheGuardWithTheErrorOnStandardError) {
  struct Case {
    const char* what;
    TExceptionEvent onException;
  };
  const Case cases[] = {
      {"shown", nullptr},
      {"shown once OnException threw", [](TObject*, Exception*) { throw Exception("OnException failed"); }},
  };
  // The fake box records its message before it throws, so a failed box still leaves an entry to
  // compare.
  platform().errorBoxFails = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform().errorBoxes.clear();
    Application->OnException = c.onException;
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(Application->Guard([] { throw Exception("handler failed"); }));
    const std::string written = testing::internal::GetCapturedStderr();

    // In the second case too the box gets the handler's error, not the "OnException failed" that
    // came after it.
    EXPECT_EQ(platform().errorBoxes, std::vector<std::string>{"handler failed"});
    EXPECT_NE(written.find("handler failed"), std::string::npos) << written;
  }
}

}  // namespace
