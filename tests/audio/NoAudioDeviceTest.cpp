// Without any audio device the sound call fails quietly, every time, and leaves SDL's audio
// subsystem as it found it. (The test runs with an audio driver that does not exist.)

#include <gtest/gtest.h>

#include <SDL.h>

#include "WaveBuilder.h"
#include "sdl/SdlBackend.h"
#include "winapi/MMSystem.h"

namespace {

TEST(NoAudioDevice, EveryCallReturnsQuietly) {
  const auto file = wavetest::Riff({{"fmt ", wavetest::Format(1, 1, 22050, 16)}, {"data", wavetest::Pattern(4410)}});
  const auto sound = reinterpret_cast<LPCSTR>(file.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  for (UINT flags : {SND_MEMORY | SND_ASYNC, SND_MEMORY | SND_SYNC, SND_MEMORY | SND_ASYNC | SND_NOSTOP}) {
    EXPECT_EQ(sndPlaySoundA(sound, flags), FALSE) << flags;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(sdl::BackendSoundDevice().IsOpen());
  }
  EXPECT_EQ(sndPlaySoundA(nullptr, 0), TRUE) << "stopping nothing succeeds";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
