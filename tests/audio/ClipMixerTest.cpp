// What the audio device is fed: a clip's own bytes, and a short fade where a new clip cuts it off.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "WaveBuilder.h"
#include "audio/ClipMixer.h"

namespace {

using audio::ClipMixer;
using winapi::PcmFormat;
using winapi::SampleEncoding;
using wavetest::Bytes;
using wavetest::Pattern;

constexpr PcmFormat kMono16{22050, 1, SampleEncoding::kSigned16};
// Multiplying before dividing keeps the integer rounding down to the loss of less than one frame.
constexpr std::size_t kFadeFrames = 22050 * audio::kFadeMilliseconds / 1000;

// The buffer starts as 0xEE, which is neither kind of silence checked below (0 or 0x80), so bytes
// the mixer leaves unwritten cannot pass for silence.
Bytes Render(ClipMixer& mixer, std::size_t bytes) {
  Bytes out(bytes, 0xEE);
  mixer.Render(out);
  return out;
}

Bytes Concat(const Bytes& a, const Bytes& b) {
  Bytes out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// The 600-byte clip ends 88 bytes into the second 512-byte buffer, so this covers both a clip that
// spans buffers and a buffer that must be filled up with 424 bytes of silence.
TEST(ClipMixer, PlaysTheClipsBytesThenSilence) {
  const Bytes clip = Pattern(600);
  ClipMixer mixer(kMono16);
  mixer.Start(clip);
  const Bytes first = Render(mixer, 512);
  const Bytes second = Render(mixer, 512);
  EXPECT_FALSE(mixer.Sounding());
  const Bytes out = Concat(first, second);
  EXPECT_TRUE(std::equal(clip.begin(), clip.end(), out.begin()));
  EXPECT_TRUE(std::all_of(out.begin() + 600, out.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(ClipMixer, SilenceOfUnsignedSamplesIsTheMidpoint) {
  ClipMixer mixer({8000, 2, SampleEncoding::kUnsigned8});
  const Bytes out = Render(mixer, 64);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == 0x80; }));
}

// Nothing of the first clip has been rendered when the second starts, so there is no level to ramp
// down from and the output must equal the second clip from its first byte.
TEST(ClipMixer, AClipThatHasNotSoundedIsReplacedWithoutAFade) {
  const Bytes first = Pattern(400, 1);
  const Bytes second = Pattern(400, 2);
  ClipMixer mixer(kMono16);
  mixer.Start(first);
  mixer.Start(second);
  const Bytes out = Render(mixer, 400);
  EXPECT_EQ(out, second);
}

// A constant level, so that the fade's shape can be read off the output.
Bytes Constant(const PcmFormat& format, std::int64_t level, std::size_t frames) {
  Bytes out;
  const std::size_t bytes = format.BytesPerSample();
  for (std::size_t i = 0; i < frames * static_cast<std::size_t>(format.channels); ++i) {
    for (std::size_t b = 0; b < bytes; ++b) {
      // Low byte first. Going through an unsigned type keeps the bit pattern of negative levels:
      // -32768 as 16 bits is stored as 00 80.
      out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(level) >> (8 * b)));
    }
  }
  return out;
}

// Reads back one sample as a signed level with silence at 0, whatever the encoding. The index
// counts samples, not frames, so stereo callers multiply the frame by the channel count.
std::int64_t SampleAt(const PcmFormat& format, const Bytes& bytes, std::size_t index) {
  const std::size_t size = format.BytesPerSample();
  std::uint64_t value = 0;
  for (std::size_t b = 0; b < size; ++b) {
    value |= std::uint64_t{bytes[index * size + b]} << (8 * b);
  }
  if (format.encoding == SampleEncoding::kUnsigned8) {
    return static_cast<std::int64_t>(value) - 128;
  }
  // Flipping the sign bit and then subtracting its weight extends the sign to 64 bits: 0xFFFF
  // becomes 0x7FFF, and 32767 - 32768 = -1.
  const std::uint64_t sign = std::uint64_t{1} << (8 * size - 1);
  return static_cast<std::int64_t>(value ^ sign) - static_cast<std::int64_t>(sign);
}

struct FadeCase {
  const char* what;
  PcmFormat format;
  std::int64_t level;  // as stored: unsigned 8-bit samples are offset by 128
  std::int64_t signedLevel;
};

// GoogleTest finds this by its name and uses it to print the case in its messages.
void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.what; }

class CutFade : public testing::TestWithParam<FadeCase> {};

// Cut off mid-clip, the old clip ramps down towards silence over the fade; then the new clip's
// samples follow untouched.
TEST_P(CutFade, RampsTheCutClipDownThenPlaysTheNewOneUntouched) {
  const FadeCase& c = GetParam();
  const std::size_t frameBytes = c.format.BytesPerFrame();
  const std::size_t fadeFrames = static_cast<std::size_t>(c.format.samplesPerSecond) * audio::kFadeMilliseconds / 1000;
  const Bytes old = Constant(c.format, c.level, 4000);
  const Bytes next = Pattern(100 * frameBytes, 3);
  ClipMixer mixer(c.format);
  mixer.Start(old);
  // Ten frames must have sounded first, or the next Start would replace the old clip without a
  // fade.
  const Bytes before = Render(mixer, 10 * frameBytes);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), old.begin()));

  mixer.Start(next);
  const Bytes after = Render(mixer, (fadeFrames + 100) * frameBytes);
  const int channels = c.format.channels;
  // Starts at the uncut level, so the first faded frame may equal it but not exceed it.
  std::int64_t previous = c.signedLevel;
  for (std::size_t frame = 0; frame < fadeFrames; ++frame) {
    for (int channel = 0; channel < channels; ++channel) {
      const std::int64_t sample = SampleAt(c.format, after, frame * channels + channel);
      EXPECT_LE(std::abs(sample), std::abs(previous)) << "frame " << frame;
      EXPECT_EQ(sample > 0, c.signedLevel > 0) << "frame " << frame << " keeps its sign";
      // Updated after the last channel, so that each channel of a frame is compared with the frame
      // before and not with its neighbour.
      if (channel == channels - 1) previous = sample;
    }
  }
  EXPECT_GT(std::abs(SampleAt(c.format, after, 0)), std::abs(c.signedLevel) * 9 / 10) << "starts near full level";
  // The added 1 allows for integer division at small levels: for 122 the limit is 122 / 10 + 1 =
  // 13.
  EXPECT_LT(std::abs(previous), std::abs(c.signedLevel) / 10 + 1) << "ends near silence";
  EXPECT_TRUE(std::equal(next.begin(), next.end(), after.begin() + static_cast<std::ptrdiff_t>(fadeFrames * frameBytes)));
}

// The levels sit at or near the ends of each range, where scaling is most likely to go wrong:
// -32768 has no positive 16-bit counterpart, and full-scale 32-bit samples overflow 32-bit
// arithmetic when multiplied by a whole number above 1.
INSTANTIATE_TEST_SUITE_P(
    Encodings, CutFade,
    testing::Values(FadeCase{"signed 16-bit mono", kMono16, 30000, 30000},
                    FadeCase{"signed 16-bit negative", kMono16, -32768, -32768},
                    FadeCase{"unsigned 8-bit stereo", {11025, 2, SampleEncoding::kUnsigned8}, 250, 122},
                    FadeCase{"unsigned 8-bit below the midpoint", {8000, 1, SampleEncoding::kUnsigned8}, 0, -128},
                    FadeCase{"signed 32-bit full scale", {48000, 2, SampleEncoding::kSigned32}, 2147483647, 2147483647}));

TEST(ClipMixer, AFadeSplitAcrossBuffersEqualsOneInASingleBuffer) {
  const Bytes old = Pattern(2000, 4);
  const Bytes next = Pattern(300, 5);
  // Two bytes per frame, so this is twice the fade plus 600 bytes: enough for the fade, the
  // 300-byte clip and some silence after it.
  const std::size_t total = 2 * kFadeFrames * 2 + 600;

  ClipMixer whole(kMono16);
  whole.Start(old);
  Render(whole, 64);
  whole.Start(next);
  const Bytes expected = Render(whole, total);

  ClipMixer pieces(kMono16);
  pieces.Start(old);
  Render(pieces, 64);
  pieces.Start(next);
  Bytes got;
  while (got.size() < total) {
    got = Concat(got, Render(pieces, 6));  // three frames at a time
  }
  // Pieces of 6 bytes may run past the total, and the surplus is trimmed before comparing.
  got.resize(total);
  EXPECT_EQ(got, expected);
}

TEST(ClipMixer, StopFadesOutAndFallsSilent) {
  const Bytes clip = Constant(kMono16, 20000, 2000);
  ClipMixer mixer(kMono16);
  mixer.Start(clip);
  Render(mixer, 100);
  mixer.Stop();
  // A stopped clip still counts as sounding until its fade has been rendered.
  EXPECT_TRUE(mixer.Sounding());
  // The 50 frames beyond the fade show that silence is exact from the first frame after it.
  const Bytes out = Render(mixer, (kFadeFrames + 50) * 2);
  EXPECT_FALSE(mixer.Sounding());
  EXPECT_LT(SampleAt(kMono16, out, kFadeFrames - 1), 20000 / 10);
  EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(kFadeFrames * 2), out.end(),
                          [](std::uint8_t b) { return b == 0; }));
}

}  // namespace
