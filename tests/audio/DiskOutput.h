#pragma once
// SDL's disk audio driver writes what would have sounded to a file: these tests read it back.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "sdl/SdlBackend.h"

namespace disktest {

using Bytes = std::vector<std::uint8_t>;

// Gives each test a file of its own (tests may run in parallel processes, and other build trees on the
// same machine run the same tests) and closes the device
// after it, so that no sound outlives its test.
class DiskOutput : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    std::replace(name.begin(), name.end(), '/', '_');
    path_ = testing::TempDir() + "kordevan_" + name + "." + std::to_string(getpid()) + ".raw";
    std::remove(path_.c_str());
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    PlayFast();
  }

  void TearDown() override {
    sdl::BackendSoundDevice().Close();
    std::remove(path_.c_str());
  }

  // The disk driver writes a buffer every millisecond: many times faster than the sound's own time.
  static void PlayFast() { setenv("SDL_DISKAUDIODELAY", "1", 1); }
  // The disk driver writes a buffer every buffer's length, as a sound card plays it.
  static void PlayInRealTime() { unsetenv("SDL_DISKAUDIODELAY"); }

  bool OutputExists() const { return std::filesystem::exists(path_); }

  // Waits until the driver has written at least `bytes` (a real-time sound is then still playing).
  void WaitForOutput(std::uintmax_t bytes) const {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::error_code error;
    while (std::filesystem::file_size(path_, error) < bytes || error) {
      ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the driver wrote nothing";
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // What was played, once the device has been closed (which flushes the file).
  Bytes Output() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::string path_;
};

inline std::ptrdiff_t Find(const Bytes& haystack, std::span<const std::uint8_t> needle) {
  const auto found = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end());
  return found == haystack.end() ? -1 : found - haystack.begin();
}

// The output holds the samples once, exactly, with nothing but silence around them.
inline testing::AssertionResult PlayedExactly(const Bytes& output, std::span<const std::uint8_t> samples,
                                              std::uint8_t silence = 0) {
  const std::ptrdiff_t at = Find(output, samples);
  if (at < 0) {
    return testing::AssertionFailure() << "the " << samples.size() << " sample bytes are not in the "
                                       << output.size() << " bytes played";
  }
  const auto isSilence = [silence](std::uint8_t b) { return b == silence; };
  if (!std::all_of(output.begin(), output.begin() + at, isSilence) ||
      !std::all_of(output.begin() + at + static_cast<std::ptrdiff_t>(samples.size()), output.end(), isSilence)) {
    return testing::AssertionFailure() << "something other than silence was played around the samples";
  }
  return testing::AssertionSuccess();
}

}  // namespace disktest
