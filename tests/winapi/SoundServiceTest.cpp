// sndPlaySoundA over a device that writes down what reaches it: what the sound service refuses before
// the device sees it, and what becomes of a sound asked for while the resources are on their way.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "WaveBuilder.h"
#include "winapi/MMSystem.h"
#include "winapi/SoundDevice.h"

namespace {

using wavetest::Bytes;

// Takes mono and stereo clips at 8000 to 48000 Hz, as a device with limits of its own would.
class RecordingDevice final : public winapi::SoundDevice {
 public:
  bool Takes(const winapi::PcmFormat& format) const override {
    return format.channels <= 2 && format.samplesPerSecond >= 8000 && format.samplesPerSecond <= 48000;
  }
  bool Play(const winapi::PcmClip& clip) override {
    played.push_back(clip);
    return true;
  }
  void Stop() override {}
  bool Sounding() const override { return false; }
  void WaitUntilSilent() override {}

  std::vector<winapi::PcmClip> played;
};

class SoundServiceTest : public testing::Test {
 protected:
  void SetUp() override { winapi::UseSoundDevice(&device); }
  void TearDown() override { winapi::UseSoundDevice(nullptr); }

  static LPCSTR Sound(const Bytes& file) { return reinterpret_cast<LPCSTR>(file.data()); }

  RecordingDevice device;
};

Bytes Wave(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, Bytes samples) {
  return wavetest::Riff({{"fmt ", wavetest::Format(1, channels, rate, bits)}, {"data", std::move(samples)}});
}

TEST_F(SoundServiceTest, AClipTheDeviceCannotPlayIsRefusedBeforeItAndTheConsoleSaysWhy) {
  struct Case {
    const char* what;
    Bytes file;
    const char* said;  // empty: refused without a word
  };
  const std::vector<Case> cases = {
      {"an empty data chunk", Wave(1, 22050, 16, {}), "the sound has no samples to play"},
      {"less than one frame", Wave(2, 22050, 16, {1, 2, 3}), "the sound has no samples to play"},
      {"24-bit samples", Wave(1, 22050, 24, wavetest::Pattern(300)),
       "the sound device cannot play 1 channel(s) of 24-bit samples at 22050 Hz"},
      {"more channels than the device takes", Wave(4, 22050, 16, wavetest::Pattern(400)),
       "the sound device cannot play 4 channel(s) of 16-bit samples at 22050 Hz"},
      {"a rate the device does not take", Wave(1, 96000, 16, wavetest::Pattern(400)),
       "the sound device cannot play 1 channel(s) of 16-bit samples at 96000 Hz"},
      {"bytes that are no WAVE file", Bytes(64, 'x'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStderr();
    EXPECT_EQ(sndPlaySoundA(Sound(c.file), SND_MEMORY | SND_ASYNC), FALSE);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, *c.said ? std::string("sndPlaySoundA: ") + c.said + "\n" : "");
    EXPECT_TRUE(device.played.empty());
  }
  // One frame is enough.
  const Bytes frame = Wave(2, 48000, 16, {1, 2, 3, 4});
  EXPECT_EQ(sndPlaySoundA(Sound(frame), SND_MEMORY | SND_ASYNC), TRUE);
  ASSERT_EQ(device.played.size(), 1u);
  EXPECT_EQ(device.played[0].samples.size(), 4u);
}

// A word is wanted with the tap that asked for it: when the resources come, the last sound asked for
// plays only if that is soon after it was asked for.
TEST_F(SoundServiceTest, ASoundHeldForTheResourcesPlaysWhenTheyComeOnlyIfSoonAfterItWasAskedFor) {
  const Bytes first = Wave(1, 22050, 16, wavetest::Pattern(200, 1));
  const Bytes second = Wave(1, 22050, 16, wavetest::Pattern(200, 2));
  struct Case {
    const char* what;
    bool whole;
    bool late;
    bool plays;
  };
  for (const Case& c : {Case{"they come at once", true, false, true}, Case{"they come too late", true, true, false},
                        Case{"they will not come whole", false, false, false}}) {
    SCOPED_TRACE(c.what);
    device.played.clear();
    winapi::HoldSoundsUntilResourcesArrive();
    EXPECT_FALSE(winapi::ResourcesIn());
    EXPECT_EQ(sndPlaySoundA(Sound(first), SND_MEMORY | SND_ASYNC), TRUE);
    EXPECT_EQ(sndPlaySoundA(Sound(second), SND_MEMORY | SND_ASYNC), TRUE);
    const auto asked = std::chrono::steady_clock::now();
    if (c.late) std::this_thread::sleep_until(asked + winapi::kHeldSoundPatience + std::chrono::milliseconds(20));
    EXPECT_TRUE(device.played.empty()) << "played before the resources came";
    winapi::ResourcesArrived(c.whole);
    ASSERT_EQ(device.played.size(), c.plays ? 1u : 0u);
    if (c.plays) EXPECT_EQ(device.played[0].samples.data(), reinterpret_cast<const std::uint8_t*>(second.data()) + 44);
    EXPECT_EQ(winapi::ResourcesIn(), c.whole);
    // From then on a sound plays at once, or, without the resources, fails.
    EXPECT_EQ(sndPlaySoundA(Sound(first), SND_MEMORY | SND_ASYNC), c.whole ? TRUE : FALSE);
  }
  winapi::HoldSoundsUntilResourcesArrive();
  winapi::ResourcesArrived(true);
}

}  // namespace
