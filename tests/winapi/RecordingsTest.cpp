// The 19 pronunciation recordings as the executable holds them, read back through the resource
// functions: their form, their sound, and that each name holds its own word.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "EmbeddedFile.h"

namespace {

using namespace embedtest;

constexpr std::size_t kHeaderSize = 44;
constexpr int kRate = 22050;
constexpr int kSilenceLevel = 33;  // -60 dBFS

// How long each word was designed to last, its silence at both ends included: the months in order,
// then Monday to Sunday.
constexpr std::array<double, 19> kDesignedSeconds = {
    1.10, 1.14, 0.93, 1.03, 0.88, 0.97, 0.98, 0.96, 1.24, 1.08, 1.11, 1.20,  // January .. December
    0.68, 0.47, 0.70, 0.60, 0.74, 0.75, 0.70,                                // Monday .. Sunday
};

class Recording : public testing::TestWithParam<int> {
 protected:
  std::string Name() const { return "NUM_" + std::to_string(GetParam()); }
  bool IsMonth() const { return GetParam() <= 12; }
  double DesignedSeconds() const { return kDesignedSeconds[GetParam() - 1]; }
};

// The recording's samples as signed 16-bit values.
std::vector<int> Samples(std::span<const std::uint8_t> file) {
  const auto bytes = file.subspan(kHeaderSize, Le32(file, 40));
  std::vector<int> samples;
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    samples.push_back(static_cast<std::int16_t>(Le16(bytes, at)));
  }
  return samples;
}

double Milliseconds(std::ptrdiff_t samples) { return 1000.0 * static_cast<double>(samples) / kRate; }

TEST_P(Recording, HasTheFormOfAPronunciationRecording) {
  const auto file = ResourceBytes(Name().c_str(), "WAVE");
  // The field reads below index without bounds checks, so a resource that is absent, and so comes
  // back empty, has to stop the test here.
  ASSERT_GE(file.size(), kHeaderSize) << Name();

  EXPECT_EQ(Id(file, 0), "RIFF");
  // The RIFF size leaves out the id and the size field themselves, 8 bytes together.
  EXPECT_EQ(Le32(file, 4), file.size() - 8);
  EXPECT_EQ(Id(file, 8), "WAVE");
  EXPECT_EQ(Id(file, 12), "fmt ");
  EXPECT_EQ(Le32(file, 16), 16u);
  EXPECT_EQ(Le16(file, 20), 1u);  // PCM
  EXPECT_EQ(Le16(file, 22), 1u);  // mono
  EXPECT_EQ(Le32(file, 24), std::uint32_t{kRate});
  EXPECT_EQ(Le32(file, 28), std::uint32_t{kRate * 2});
  EXPECT_EQ(Le16(file, 32), 2u);
  EXPECT_EQ(Le16(file, 34), 16u);
  EXPECT_EQ(Id(file, 36), "data");

  const std::uint32_t sampleBytes = Le32(file, 40);
  // subspan below needs an offset inside the file, so a data size that runs past the end must stop
  // the test.
  ASSERT_LE(kHeaderSize + sampleBytes, file.size());
  EXPECT_EQ(sampleBytes % 2, 0u);
  // Two bytes a sample at 22050 Hz is 44100 bytes a second, so the limits lie at 17640 and 55125
  // bytes of samples.
  const double seconds = sampleBytes / 2.0 / kRate;
  EXPECT_GT(seconds, 0.4);
  EXPECT_LT(seconds, 1.25);

  const auto trailer = file.subspan(kHeaderSize + sampleBytes);
  if (!IsMonth()) {
    EXPECT_TRUE(trailer.empty()) << "a day recording ends with its samples";
    return;
  }
  // One LIST/INFO chunk holding a single artist tag: a zero-terminated text, padded to even length.
  ASSERT_GE(trailer.size(), 20u);
  EXPECT_EQ(Id(trailer, 0), "LIST");
  const std::uint32_t listSize = Le32(trailer, 4);
  // The list size counts the form type, the tag id and the text size (12 bytes) plus the padded
  // text, which is therefore 8 or 10 bytes long.
  EXPECT_TRUE(listSize == 20 || listSize == 22) << listSize;
  EXPECT_EQ(trailer.size(), 8 + listSize);
  EXPECT_EQ(Id(trailer, 8), "INFO");
  EXPECT_EQ(Id(trailer, 12), "IART");
  const std::uint32_t textSize = Le32(trailer, 16);
  // The text size leaves out the padding byte: a text of 7 gives 20 + 7 + 1 = 28, the same as 8 +
  // 20.
  EXPECT_EQ(20 + textSize + textSize % 2, 8 + listSize);
  ASSERT_GE(textSize, 2u);
  EXPECT_EQ(trailer[20 + textSize - 1], 0) << "the artist text ends with a zero";
  EXPECT_NE(trailer[20], 0) << "the artist text is not empty";
}

// A spoken word at a level that is heard, as loud as the others, without clipping, and without a gap
// that would split it.
TEST_P(Recording, SoundsLikeOneClearWord) {
  const auto file = ResourceBytes(Name().c_str(), "WAVE");
  ASSERT_GE(file.size(), kHeaderSize);
  int peak = 0;
  std::size_t quietRun = 0;
  std::size_t longestQuietRun = 0;
  for (const int sample : Samples(file)) {
    const int level = std::abs(sample);
    peak = std::max(peak, level);
    quietRun = level < 100 ? quietRun + 1 : 0;
    longestQuietRun = std::max(longestQuietRun, quietRun);
  }
  EXPECT_GT(peak, 16384) << "normalised to near full scale";
  EXPECT_LT(peak, 32767) << "no clipping";
  EXPECT_NEAR(20 * std::log10(peak / 32768.0), -1.0, 0.1) << "every word's peak at -1 dBFS";
  EXPECT_LT(longestQuietRun, std::size_t{kRate / 5}) << "no silence of 200 ms or more";
}

// Said at the pace it was designed with: within 5 % of its designed length.
TEST_P(Recording, LastsItsDesignedLength) {
  const auto file = ResourceBytes(Name().c_str(), "WAVE");
  ASSERT_GE(file.size(), kHeaderSize);
  const double seconds = Le32(file, 40) / 2.0 / kRate;
  EXPECT_NEAR(seconds, DesignedSeconds(), 0.05 * DesignedSeconds()) << "more than 5 % off its designed length";
}

// The word starts soon after the click and is not cut off at either end: a short silence before and
// after it (below -60 dBFS), the same at both ends.
TEST_P(Recording, HasAShortEqualSilenceAtEachEnd) {
  const auto file = ResourceBytes(Name().c_str(), "WAVE");
  ASSERT_GE(file.size(), kHeaderSize);
  const auto samples = Samples(file);
  const auto quiet = [](int sample) { return std::abs(sample) < kSilenceLevel; };
  const auto lead = std::find_if_not(samples.begin(), samples.end(), quiet) - samples.begin();
  const auto tail = std::find_if_not(samples.rbegin(), samples.rend(), quiet) - samples.rbegin();
  ASSERT_LT(lead, std::ssize(samples)) << "a word at all";
  EXPECT_GE(Milliseconds(lead), 20.0);
  EXPECT_LE(Milliseconds(lead), 60.0);
  EXPECT_GE(Milliseconds(tail), 20.0);
  EXPECT_LE(Milliseconds(tail), 60.0);
  EXPECT_NEAR(Milliseconds(lead), Milliseconds(tail), 2.0) << "the same silence at both ends";
}

// The embedded bytes are the committed file of the same number, so every name holds its own word.
TEST_P(Recording, IsTheCommittedFileOfItsName) {
  const auto embedded = ResourceBytes(Name().c_str(), "WAVE");
  const auto committed = SourceFile("resources/recordings/" + Name() + ".wav");
  ASSERT_FALSE(committed.empty());
  // With both ends given, std::equal compares the lengths too, so a resource that is only a prefix
  // of the file fails.
  EXPECT_TRUE(std::equal(embedded.begin(), embedded.end(), committed.begin(), committed.end()));
}

// Range leaves out its end, so the numbers run from 1 to 19.
INSTANTIATE_TEST_SUITE_P(AllNineteen, Recording, testing::Range(1, 20),
                         [](const testing::TestParamInfo<int>& info) { return "NUM_" + std::to_string(info.param); });

struct Lookup {
  const char* name;
  const char* type;
  int number;  // the recording found, or 0 for none
};

void PrintTo(const Lookup& c, std::ostream* os) { *os << '"' << c.name << "\" \"" << c.type << '"'; }

class RecordingLookup : public testing::TestWithParam<Lookup> {};

TEST_P(RecordingLookup, FindsExactlyTheNamedRecording) {
  const Lookup& c = GetParam();
  const auto found = ResourceBytes(c.name, c.type);
  if (c.number == 0) {
    // Asked of FindResourceA itself, because an empty span could also come from a failed load or
    // lock.
    EXPECT_EQ(FindResourceA(nullptr, c.name, c.type), nullptr);
    return;
  }
  const auto committed = SourceFile("resources/recordings/NUM_" + std::to_string(c.number) + ".wav");
  EXPECT_TRUE(std::equal(found.begin(), found.end(), committed.begin(), committed.end()));
}

// Upper and lower case are alike in name and type, but the whole text must match: a leading zero,
// an extra letter or a trailing space finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, RecordingLookup,
    testing::Values(Lookup{"NUM_1", "WAVE", 1}, Lookup{"NUM_10", "WAVE", 10}, Lookup{"num_19", "WAVE", 19},
                    Lookup{"Num_4", "wave", 4}, Lookup{"NUM_0", "WAVE", 0}, Lookup{"NUM_20", "WAVE", 0},
                    Lookup{"NUM_1x", "WAVE", 0}, Lookup{"NUM_01", "WAVE", 0}, Lookup{"NUM_", "WAVE", 0},
                    Lookup{"NUM_1 ", "WAVE", 0}, Lookup{"", "WAVE", 0}, Lookup{"NUM_1", "WAV", 0},
                    Lookup{"NUM_1", "ICON", 0}, Lookup{"NUM_1", "", 0}));

}  // namespace
