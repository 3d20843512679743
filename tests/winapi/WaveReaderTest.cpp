// The RIFF/WAVE reader: which files it plays, which it refuses, and that it reads nothing outside
// the bytes it is given (run under AddressSanitizer, which sees every read past an exact buffer).

#include <gtest/gtest.h>

#include "WaveBuilder.h"
#include "winapi/WaveReader.h"

namespace {

using namespace wavetest;
using winapi::ReadWave;

// The 16-byte fmt body most cases share, with a block align of 2 and a byte rate of 44100. It must
// stay above kGood, which is built from it when the program starts.
const Bytes kPcm16Mono = Format(1, 1, 22050, 16);

struct Malformed {
  const char* what;
  Bytes file;
};

void PrintTo(const Malformed& c, std::ostream* os) { *os << c.what; }

// Takes the file by value, so the shared constants it is given stay whole. A size above the file's
// would add zeros instead of cutting.
Bytes Truncated(Bytes file, std::size_t size) {
  file.resize(size);
  return file;
}

class RefusedWave : public testing::TestWithParam<Malformed> {};

TEST_P(RefusedWave, IsRefusedWithoutReadingOutsideIt) {
  // The copy has no spare room behind it, as a vector's storage may have, so a read even one byte
  // too far is seen. It must outlive the span.
  const ExactBuffer buffer(GetParam().file);
  EXPECT_FALSE(ReadWave(buffer.Span()).has_value());
}

// 108 bytes: the RIFF header to 12, the fmt chunk to 36, the data chunk's header to 44, then 64
// bytes of samples. The cut lengths in the cases below are chosen against these offsets.
const Bytes kGood = Riff({{"fmt ", kPcm16Mono}, {"data", Pattern(64)}});

// A declared size also stops Riff from padding, so 65 for a body of 64 reaches exactly one byte
// past the end. A RIFF size of 40 ends the form at byte 48, while the samples run to 108. Where
// channels or bits are wrong, the block align is given by hand, since the computed one would be
// off as well: zero channels would make it 0, and 12 bits would make it 1 through whole-number
// division.
INSTANTIATE_TEST_SUITE_P(
    Malformed, RefusedWave,
    testing::Values(
        Malformed{"empty", {}},
        Malformed{"header cut inside the RIFF id", Truncated(kGood, 3)},
        Malformed{"header cut before the form type", Truncated(kGood, 11)},
        Malformed{"header cut inside a chunk header", Truncated(kGood, 16)},
        Malformed{"fmt chunk cut short", Truncated(kGood, 30)},
        Malformed{"not RIFF", [] { Bytes f = kGood; f[3] = 'X'; return f; }()},
        Malformed{"not a WAVE form", [] { Bytes f = kGood; f[8] = 'A'; return f; }()},
        Malformed{"data size past the end", Riff({{"fmt ", kPcm16Mono}, {"data", Pattern(64), 65}})},
        Malformed{"data size far past the end", Riff({{"fmt ", kPcm16Mono}, {"data", Pattern(64), 0x7FFFFFFF}})},
        Malformed{"data past the RIFF size", Riff({{"fmt ", kPcm16Mono}, {"data", Pattern(64)}}, 40)},
        Malformed{"no fmt chunk", Riff({{"data", Pattern(64)}})},
        Malformed{"no data chunk", Riff({{"fmt ", kPcm16Mono}})},
        Malformed{"fmt chunk too small", Riff({{"fmt ", Truncated(kPcm16Mono, 14)}, {"data", Pattern(64)}})},
        Malformed{"IEEE float format tag", Riff({{"fmt ", Format(3, 1, 22050, 32)}, {"data", Pattern(64)}})},
        Malformed{"MPEG layer 3 format tag", Riff({{"fmt ", Format(0x55, 1, 22050, 16)}, {"data", Pattern(64)}})},
        Malformed{"extensible float subformat", Riff({{"fmt ", ExtensibleFormat(1, 22050, 32, 3)}, {"data", Pattern(64)}})},
        Malformed{"extensible without its extension", Riff({{"fmt ", Format(0xFFFE, 1, 22050, 16)}, {"data", Pattern(64)}})},
        Malformed{"zero channels", Riff({{"fmt ", Format(1, 0, 22050, 16, 2)}, {"data", Pattern(64)}})},
        Malformed{"zero sample rate", Riff({{"fmt ", Format(1, 1, 0, 16)}, {"data", Pattern(64)}})},
        Malformed{"zero bits per sample", Riff({{"fmt ", Format(1, 1, 22050, 0, 2)}, {"data", Pattern(64)}})},
        Malformed{"12 bits per sample", Riff({{"fmt ", Format(1, 1, 22050, 12, 2)}, {"data", Pattern(64)}})},
        Malformed{"block align not a frame", Riff({{"fmt ", Format(1, 2, 22050, 16, 2)}, {"data", Pattern(64)}})},
        // 12 + 8 + 0xFFFFFFF4 wraps to 8 in 32 bits: a reader that adds in 32 bits walks back into the header.
        Malformed{"chunk size wrapping to an earlier offset",
                  Riff({{"junk", {}, 0xFFFFFFF4}, {"fmt ", kPcm16Mono}, {"data", Pattern(64)}})},
        Malformed{"chunk size 0xFFFFFFFF", Riff({{"junk", {}, 0xFFFFFFFF}, {"fmt ", kPcm16Mono}, {"data", Pattern(64)}})},
        Malformed{"data size 0xFFFFFFFF", Riff({{"fmt ", kPcm16Mono}, {"data", Pattern(64), 0xFFFFFFFF}})}));

struct Playable {
  const char* what;
  Bytes file;
  winapi::WaveFormat format;
  std::size_t samplesAt;  // where the samples start in the file
  // What the reader should hand out, which can be less than the data chunk holds, as only whole
  // frames count.
  std::size_t sampleBytes;
};

void PrintTo(const Playable& c, std::ostream* os) { *os << c.what; }

class AcceptedWave : public testing::TestWithParam<Playable> {};

// The samples are found in place, inside the file, never copied.
TEST_P(AcceptedWave, GivesTheFormatAndTheSamplesInPlace) {
  const Playable& c = GetParam();
  // The expected address is worked out from this buffer and not from the parameter's own bytes, so
  // equal pointers prove that the samples were not copied.
  const ExactBuffer buffer(c.file);
  const auto wave = ReadWave(buffer.Span());
  // The checks below look inside the optional, which must not be done when it is empty.
  ASSERT_TRUE(wave.has_value());
  EXPECT_EQ(wave->format.channels, c.format.channels);
  EXPECT_EQ(wave->format.samplesPerSecond, c.format.samplesPerSecond);
  EXPECT_EQ(wave->format.bitsPerSample, c.format.bitsPerSample);
  EXPECT_EQ(wave->format.blockAlign, c.format.blockAlign);
  EXPECT_EQ(wave->samples.data(), buffer.Data() + c.samplesAt);
  EXPECT_EQ(wave->samples.size(), c.sampleBytes);
}

// The RIFF size stays as it was, so the added bytes lie outside the form. Their seed differs from
// that of the samples, so the two patterns are not the same.
Bytes WithTrailingBytes(Bytes file, std::size_t count) {
  const Bytes extra = Pattern(count, 9);
  file.insert(file.end(), extra.begin(), extra.end());
  return file;
}

// The sample offset is 12, plus every chunk before data with its header and padding, plus 8. A
// junk chunk of 3 bytes takes 8 + 3 + 1 = 12, so the samples start at 12 + 12 + 24 + 8 = 56; the
// extensible fmt body is 40 bytes, which gives 12 + 48 + 8 = 68. In the case without padding the
// RIFF size is 39, so the file should end at 47, and the cut takes off the padding byte that Riff
// added. For the partial frame, 66 bytes at 4 a frame make 16 whole frames, or 64 bytes.
INSTANTIATE_TEST_SUITE_P(
    WellFormed, AcceptedWave,
    testing::Values(
        Playable{"canonical 44-byte header", Riff({{"fmt ", kPcm16Mono}, {"data", Pattern(64)}}), {1, 22050, 16, 2}, 44, 64},
        Playable{"odd-sized chunk with its padding before fmt",
                 Riff({{"junk", Pattern(3)}, {"fmt ", kPcm16Mono}, {"data", Pattern(64)}}), {1, 22050, 16, 2}, 56, 64},
        Playable{"fmt after a LIST chunk",
                 Riff({{"LIST", Pattern(20)}, {"fmt ", kPcm16Mono}, {"data", Pattern(64)}}), {1, 22050, 16, 2}, 72, 64},
        Playable{"fmt after data", Riff({{"data", Pattern(64)}, {"fmt ", kPcm16Mono}}), {1, 22050, 16, 2}, 20, 64},
        Playable{"trailing LIST chunk ignored",
                 Riff({{"fmt ", kPcm16Mono}, {"data", Pattern(64)}, {"LIST", Pattern(22)}}), {1, 22050, 16, 2}, 44, 64},
        Playable{"truncated trailing chunk ignored",
                 Riff({{"fmt ", kPcm16Mono}, {"data", Pattern(64)}, {"LIST", Pattern(4), 100}}), {1, 22050, 16, 2}, 44, 64},
        Playable{"bytes past the RIFF size ignored",
                 WithTrailingBytes(Riff({{"fmt ", kPcm16Mono}, {"data", Pattern(64)}}), 7), {1, 22050, 16, 2}, 44, 64},
        Playable{"8-bit stereo", Riff({{"fmt ", Format(1, 2, 44100, 8)}, {"data", Pattern(64)}}), {2, 44100, 8, 2}, 44, 64},
        Playable{"24-bit stereo", Riff({{"fmt ", Format(1, 2, 48000, 24)}, {"data", Pattern(60)}}), {2, 48000, 24, 6}, 44, 60},
        Playable{"extensible PCM", Riff({{"fmt ", ExtensibleFormat(2, 48000, 16, 1)}, {"data", Pattern(64)}}),
                 {2, 48000, 16, 4}, 68, 64},
        Playable{"odd-sized last chunk without its padding byte",
                 Truncated(Riff({{"fmt ", Format(1, 1, 8000, 8)}, {"data", Pattern(3)}}, 4 + 24 + 8 + 3), 47),
                 {1, 8000, 8, 1}, 44, 3},
        Playable{"partial last frame left out",
                 Riff({{"fmt ", Format(1, 2, 22050, 16)}, {"data", Pattern(66)}}), {2, 22050, 16, 4}, 44, 64},
        Playable{"fmt chunk longer than 16 bytes",
                 Riff({{"fmt ", [] { Bytes b = kPcm16Mono; Put16(b, 0); return b; }()}, {"data", Pattern(64)}}),
                 {1, 22050, 16, 2}, 46, 64}));

TEST(RiffFileLength, IsTheRiffSizePlusItsHeaderOrZeroForOtherBytes) {
  const Bytes file = Riff({{"fmt ", kPcm16Mono}, {"data", Pattern(64)}});
  // The function gets a bare pointer and no length, so the answer can come only from the header:
  // 100 + 8 = 108 here.
  EXPECT_EQ(winapi::RiffFileLength(file.data()), file.size());
  const Bytes big = Riff({}, 0xFFFFFFFF);
  // The sum needs more than 32 bits: added in 32 bits it would wrap to 7. The buffer itself is
  // just 12 bytes, so the declared length says nothing about how much may be read.
  EXPECT_EQ(winapi::RiffFileLength(big.data()), 0xFFFFFFFFull + 8);
  // Exactly the 8 bytes of an id and a size. As the size is 0, a function that overlooked the
  // wrong id would answer 8 and not 0.
  const Bytes other = {'R', 'I', 'F', 'X', 0, 0, 0, 0};
  EXPECT_EQ(winapi::RiffFileLength(other.data()), 0u);
}

}  // namespace
