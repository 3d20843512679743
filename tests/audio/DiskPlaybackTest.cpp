// Real playback through SDL's disk audio driver: the bytes that would have sounded are the
// recording's own, a new sound cuts the old one off, and any PCM WAV plays.

#include <gtest/gtest.h>

#include <SDL.h>

#include "DiskOutput.h"
#include "EmbeddedFile.h"
#include "Playback.h"
#include "WaveBuilder.h"
#include "winapi/MMSystem.h"

namespace {

using disktest::Bytes;
using disktest::PlayedExactly;
using embedtest::Le32;
using embedtest::ResourceBytes;

constexpr std::size_t kHeaderSize = 44;

std::span<const std::uint8_t> RecordingSamples(const char* name) {
  const auto file = ResourceBytes(name, "WAVE");
  return file.subspan(kHeaderSize, Le32(file, 40));
}

LPCSTR RecordingFile(const char* name) { return reinterpret_cast<LPCSTR>(ResourceBytes(name, "WAVE").data()); }

class DiskPlayback : public disktest::DiskOutput {};

TEST_F(DiskPlayback, PlayRecordingPlaysTheRecordingsExactSamples) {
  for (const char* name : {"NUM_4", "NUM_17"}) {  // a month, with its trailing chunk, and a day
    SoundName = name;
    PlayRecording();
    sdl::BackendSoundDevice().WaitUntilSilent();
    sdl::BackendSoundDevice().Close();
    EXPECT_TRUE(PlayedExactly(Output(), RecordingSamples(name))) << name;
  }
}

// What is played of the first sound: (after any silence the device played before it) an exact
// prefix of its samples, then at most one fade, which only ever lowers them, up to `fadeEnds`; all of
// it well before the sound would have ended by itself.
void ExpectCutAfterPrefix(const Bytes& output, std::span<const std::uint8_t> first, std::size_t fadeEnds,
                          std::size_t writtenBeforeCut) {
  const auto sounding = [](std::uint8_t b) { return b != 0; };
  const auto heardAt = static_cast<std::size_t>(std::find_if(output.begin(), output.end(), sounding) - output.begin());
  const auto soundsAt = static_cast<std::size_t>(std::find_if(first.begin(), first.end(), sounding) - first.begin());
  ASSERT_GE(heardAt, soundsAt);
  const std::size_t start = heardAt - soundsAt;
  ASSERT_LE(start, writtenBeforeCut) << "the first sound started before the cut";

  std::size_t prefix = 0;
  while (start + prefix < fadeEnds && prefix < first.size() && output[start + prefix] == first[prefix]) ++prefix;
  prefix -= prefix % 2;
  EXPECT_GE(start + prefix, writtenBeforeCut) << "the first sound played up to the cut";
  const auto silentTail =
      static_cast<std::size_t>(std::find_if(first.rbegin(), first.rend(), sounding) - first.rbegin());
  const std::size_t soundEnds = first.size() - silentTail;
  EXPECT_LT(fadeEnds - start, soundEnds / 2) << "the first sound was cut off well before its end";
  const std::size_t fadeBytes = 2 * 22050 * audio::kFadeMilliseconds / 1000;
  EXPECT_LE(fadeEnds - (start + prefix), fadeBytes) << "one short fade between the two";
  for (std::size_t at = prefix; start + at + 1 < fadeEnds && at + 1 < first.size(); at += 2) {
    const int played = static_cast<std::int16_t>(output[start + at] | output[start + at + 1] << 8);
    const int original = static_cast<std::int16_t>(first[at] | first[at + 1] << 8);
    EXPECT_LE(std::abs(played), std::abs(original)) << "at byte " << at;
  }
}

TEST_F(DiskPlayback, ASecondSoundCutsTheFirstOff) {
  PlayInRealTime();
  const auto first = RecordingSamples("NUM_9");
  const auto second = RecordingSamples("NUM_2");
  ASSERT_EQ(sndPlaySoundA(RecordingFile("NUM_9"), SND_MEMORY | SND_ASYNC), TRUE);
  constexpr std::size_t kPlayedBeforeCut = 8192;  // about 0.2 s of the 1.2 s word
  WaitForOutput(kPlayedBeforeCut);
  ASSERT_EQ(sndPlaySoundA(RecordingFile("NUM_2"), SND_MEMORY | SND_ASYNC), TRUE);
  sdl::BackendSoundDevice().WaitUntilSilent();
  sdl::BackendSoundDevice().Close();

  const Bytes output = Output();
  const std::ptrdiff_t secondAt = disktest::Find(output, second);
  ASSERT_GE(secondAt, 0) << "the second sound played whole";
  ExpectCutAfterPrefix(output, first, static_cast<std::size_t>(secondAt), kPlayedBeforeCut);
  const Bytes after(output.begin() + secondAt + static_cast<std::ptrdiff_t>(second.size()), output.end());
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(DiskPlayback, ANullSoundStopsThePlayingOne) {
  PlayInRealTime();
  const auto samples = RecordingSamples("NUM_9");
  ASSERT_EQ(sndPlaySoundA(RecordingFile("NUM_9"), SND_MEMORY | SND_ASYNC), TRUE);
  WaitForOutput(8192);
  EXPECT_EQ(sndPlaySoundA(nullptr, 0), TRUE);
  sdl::BackendSoundDevice().WaitUntilSilent();
  sdl::BackendSoundDevice().Close();

  const Bytes output = Output();
  std::size_t end = output.size();
  while (end > 0 && output[end - 1] == 0) --end;
  ExpectCutAfterPrefix(output, samples, end, 8192);
}

TEST_F(DiskPlayback, NoStopLeavesAPlayingSoundAlone) {
  PlayInRealTime();
  ASSERT_EQ(sndPlaySoundA(RecordingFile("NUM_9"), SND_MEMORY | SND_ASYNC), TRUE);
  EXPECT_EQ(sndPlaySoundA(RecordingFile("NUM_2"), SND_MEMORY | SND_ASYNC | SND_NOSTOP), FALSE);
  sdl::BackendSoundDevice().WaitUntilSilent();
  sdl::BackendSoundDevice().Close();
  EXPECT_TRUE(PlayedExactly(Output(), RecordingSamples("NUM_9")));
}

struct PcmCase {
  const char* what;
  std::uint16_t channels;
  std::uint32_t rate;
  std::uint16_t bits;
  bool extensible;
};

void PrintTo(const PcmCase& c, std::ostream* os) { *os << c.what; }

class AnyPcm : public disktest::DiskOutput, public testing::WithParamInterface<PcmCase> {};

// Synchronous play returns once the sound has played; its samples come out as they are.
TEST_P(AnyPcm, PlaysItsOwnSamples) {
  const PcmCase& c = GetParam();
  const std::size_t frameBytes = c.channels * c.bits / 8u;
  const Bytes samples = wavetest::Pattern(frameBytes * c.rate / 10, 7);  // 0.1 s
  const Bytes format = c.extensible ? wavetest::ExtensibleFormat(c.channels, c.rate, c.bits, 1)
                                    : wavetest::Format(1, c.channels, c.rate, c.bits);
  const Bytes file = wavetest::Riff({{"fmt ", format}, {"data", samples}});
  ASSERT_EQ(sndPlaySoundA(reinterpret_cast<LPCSTR>(file.data()), SND_MEMORY | SND_SYNC), TRUE);
  EXPECT_FALSE(sdl::BackendSoundDevice().Sounding());
  sdl::BackendSoundDevice().Close();
  EXPECT_TRUE(PlayedExactly(Output(), samples, c.bits == 8 ? 0x80 : 0x00));
}

INSTANTIATE_TEST_SUITE_P(Formats, AnyPcm,
                         testing::Values(PcmCase{"U8_mono_11025", 1, 11025, 8, false},
                                         PcmCase{"U8_stereo_22050", 2, 22050, 8, false},
                                         PcmCase{"S16_stereo_44100", 2, 44100, 16, false},
                                         PcmCase{"S16_mono_8000", 1, 8000, 16, false},
                                         PcmCase{"S32_mono_48000", 1, 48000, 32, false},
                                         PcmCase{"S16_stereo_48000_extensible", 2, 48000, 16, true}),
                         [](const testing::TestParamInfo<PcmCase>& info) { return std::string(info.param.what); });

struct Unplayable {
  const char* what;
  Bytes file;
  UINT flags;
  bool said;  // the reason is written to standard error (a WAVE file the device cannot play)
};

void PrintTo(const Unplayable& c, std::ostream* os) { *os << c.what; }

class UnplayableSound : public disktest::DiskOutput, public testing::WithParamInterface<Unplayable> {};

TEST_P(UnplayableSound, IsRefusedWithoutOpeningTheDevice) {
  const Unplayable& c = GetParam();
  testing::internal::CaptureStderr();
  EXPECT_EQ(sndPlaySoundA(reinterpret_cast<LPCSTR>(c.file.data()), c.flags), FALSE);
  const std::string said = testing::internal::GetCapturedStderr();
  if (c.said) {
    EXPECT_TRUE(said.starts_with("sndPlaySoundA: ")) << said;
  } else {
    EXPECT_EQ(said, "");
  }
  EXPECT_FALSE(sdl::BackendSoundDevice().IsOpen());
  EXPECT_FALSE(OutputExists());
}

const Bytes kSomeSamples = wavetest::Pattern(400);

INSTANTIATE_TEST_SUITE_P(
    Refused, UnplayableSound,
    testing::Values(
        Unplayable{"not a RIFF file", Bytes(64, 'x'), SND_MEMORY | SND_ASYNC, false},
        Unplayable{"float samples", wavetest::Riff({{"fmt ", wavetest::Format(3, 1, 22050, 32)}, {"data", kSomeSamples}}),
                   SND_MEMORY | SND_ASYNC, false},
        Unplayable{"no frames", wavetest::Riff({{"fmt ", wavetest::Format(1, 1, 22050, 16)}, {"data", {}}}),
                   SND_MEMORY | SND_ASYNC, true},
        Unplayable{"24-bit samples", wavetest::Riff({{"fmt ", wavetest::Format(1, 1, 22050, 24)}, {"data", kSomeSamples}}),
                   SND_MEMORY | SND_ASYNC, true},
        Unplayable{"nine channels", wavetest::Riff({{"fmt ", wavetest::Format(1, 9, 22050, 16)}, {"data", wavetest::Pattern(36)}}),
                   SND_MEMORY | SND_ASYNC, true},
        Unplayable{"a name, not a file in memory", Bytes{'N', 'U', 'M', '_', '1', 0}, SND_ASYNC | SND_NODEFAULT, false}));

// A device with a short idle time, closed as the program's event loop closes it: by waiting until it
// falls due and asking it to close then.
class IdleDevice : public disktest::DiskOutput {
 protected:
  sdl::SdlSoundDevice device_{std::chrono::milliseconds(50)};

  void WaitUntilClosed() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (const auto due = device_.IdleCloseDue()) {
      ASSERT_LT(*due, giveUp) << "the device would stay open";
      std::this_thread::sleep_until(*due);
      device_.CloseIfIdle();
    }
  }
};

TEST_F(IdleDevice, ClosesWithTheAudioSubsystemOnceIdleAndReopensForTheNextSound) {
  const auto samples = RecordingSamples("NUM_14");
  const winapi::PcmClip clip{{22050, 1, winapi::SampleEncoding::kSigned16}, samples};
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(device_.Play(clip));
    EXPECT_TRUE(device_.IsOpen());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    device_.CloseIfIdle();
    EXPECT_TRUE(device_.IsOpen()) << "not idle yet, round " << round;
    WaitUntilClosed();
    EXPECT_FALSE(device_.IsOpen());
    EXPECT_FALSE(device_.IdleCloseDue()) << "nothing left to wait for while closed";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the audio subsystem closed with the device";
    EXPECT_TRUE(PlayedExactly(Output(), samples)) << "closed only after the sound had ended, round " << round;
  }
}

// The close that falls due for one sound is put off by the next: asked for late, it cuts nothing.
TEST_F(IdleDevice, ACloseDueBeforeTheNextSoundLeavesItAlone) {
  PlayInRealTime();
  const auto longWord = RecordingSamples("NUM_9");
  ASSERT_TRUE(device_.Play({{22050, 1, winapi::SampleEncoding::kSigned16}, RecordingSamples("NUM_14")}));
  device_.WaitUntilSilent();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the close falls due; no loop asks yet
  ASSERT_TRUE(device_.Play({{22050, 1, winapi::SampleEncoding::kSigned16}, longWord}));
  device_.CloseIfIdle();
  EXPECT_TRUE(device_.IsOpen());
  // However late the driver runs (under a sanitizer, say): the word's end is what this test is about.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (device_.Sounding() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  device_.Close();
  EXPECT_GE(disktest::Find(Output(), longWord), 0) << "the second sound played to its end";
}

// Hardware that goes away (a headset unplugged; here a disk that is full) leaves the program running;
// the next sound opens the default device again.
TEST_F(IdleDevice, RemovedDeviceIsReplacedByTheDefaultOneOnTheNextSound) {
  const auto samples = RecordingSamples("NUM_14");
  const winapi::PcmClip clip{{22050, 1, winapi::SampleEncoding::kSigned16}, samples};
  const std::string output = getenv("SDL_DISKAUDIOFILE");
  setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);  // the driver gives the device up once a write fails
  ASSERT_TRUE(device_.Play(clip));
  device_.WaitUntilSilent();
  ASSERT_TRUE(device_.IsOpen());

  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  ASSERT_TRUE(device_.Play(clip));
  WaitUntilClosed();
  EXPECT_TRUE(PlayedExactly(Output(), samples)) << "the sound after the removal played whole";
}

}  // namespace
