// A build without the recordings: the resource table holds the icon and the version record but no
// "WAVE" resource, and a click's PlayRecording finds nothing, plays nothing and says nothing.
// (The SDL disk audio driver would leave a file behind had anything been played.)

#include <gtest/gtest.h>

#include "DiskOutput.h"
#include "Playback.h"
#include "winapi/ApiObserver.h"
#include "winapi/EmbeddedResources.h"
#include "winapi/Resources.h"

namespace winapi {
std::span<const EmbeddedResource> ResourcesWithoutRecordings();
}  // namespace winapi

namespace {

// Hands in the build without the recordings, as that build's entry would.
class WithoutRecordings : public disktest::DiskOutput {
 protected:
  void SetUp() override {
    DiskOutput::SetUp();
    winapi::UseResources(winapi::ResourcesWithoutRecordings());
  }
  void TearDown() override {
    winapi::UseResources(winapi::ProgramResources());
    DiskOutput::TearDown();
  }
};

TEST_F(WithoutRecordings, PlayRecordingFindsNothingAndStaysSilent) {
  int calls = 0;
  winapi::ScopedApiObserver observer([&](winapi::ApiCall& call) {
    EXPECT_EQ(call.function, winapi::ApiFunction::FindResourceA);
    EXPECT_EQ(call.result, 0u);
    ++calls;
  });
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  for (int number = 1; number <= 19; ++number) {
    SoundName = "NUM_" + std::to_string(number);
    PlayRecording();
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(calls, 19);
  EXPECT_FALSE(sdl::BackendSoundDevice().IsOpen());
  EXPECT_FALSE(OutputExists());
}

TEST_F(WithoutRecordings, TheIconAndTheVersionRecordAreStillThere) {
  EXPECT_NE(FindResourceA(nullptr, "MAINICON", "ICON"), nullptr);
  EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(1), RT_VERSION), nullptr);
}

}  // namespace
