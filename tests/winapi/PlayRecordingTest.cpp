// PlayRecording, watched through the platform layer's call observer: the calls it makes, in order,
// with their arguments, and where it stops when one of them fails. The calls are real; the sound
// goes to SDL's dummy audio driver.

#include <gtest/gtest.h>

#include <optional>

#include "Playback.h"
#include "sdl/SdlBackend.h"
#include "winapi/ApiObserver.h"
#include "winapi/MMSystem.h"
#include "winapi/Resources.h"

namespace {

using winapi::ApiCall;
using winapi::ApiFunction;
using winapi::ApiValue;

std::uintptr_t Number(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

class PlayRecordingCalls : public testing::Test {
 protected:
  void TearDown() override { sdl::BackendSoundDevice().Close(); }

  // Runs PlayRecording for `name`, making the call to `failing` (if any) give null.
  std::vector<ApiCall> Play(const std::string& name, std::optional<ApiFunction> failing = std::nullopt) {
    std::vector<ApiCall> calls;
    winapi::ScopedApiObserver observer([&](ApiCall& call) {
      if (call.function == failing) {
        call.result = 0;
      }
      calls.push_back(call);
    });
    SoundName = name;
    PlayRecording();
    return calls;
  }
};

TEST_F(PlayRecordingCalls, FindLoadLockPlayFromMemoryAsynchronouslyThenFree) {
  HRSRC info = FindResourceA(nullptr, "NUM_4", "WAVE");
  HGLOBAL loaded = LoadResource(nullptr, info);
  LPVOID bytes = LockResource(loaded);
  ASSERT_NE(bytes, nullptr);

  const std::vector<ApiCall> expected = {
      {ApiFunction::FindResourceA, {ApiValue(0u), ApiValue("NUM_4"), ApiValue("WAVE")}, Number(info)},
      {ApiFunction::LoadResource, {ApiValue(0u), ApiValue(Number(info))}, Number(loaded)},
      {ApiFunction::LockResource, {ApiValue(Number(loaded))}, Number(bytes)},
      {ApiFunction::sndPlaySoundA, {ApiValue(Number(bytes)), ApiValue(std::uintptr_t{0x0005})}, TRUE},
      {ApiFunction::FreeResource, {ApiValue(Number(loaded))}, FALSE},
  };
  EXPECT_EQ(Play("NUM_4"), expected);
}

// The name comes from SoundName as it is, and the bytes handed to the sound call are that
// recording's own.
TEST_F(PlayRecordingCalls, PlaysTheRecordingNamedBySoundName) {
  for (const char* name : {"NUM_1", "NUM_10", "NUM_19"}) {
    const LPVOID bytes = LockResource(LoadResource(nullptr, FindResourceA(nullptr, name, "WAVE")));
    const auto calls = Play(name);
    ASSERT_EQ(calls.size(), 5u) << name;
    EXPECT_EQ(calls[0].arguments[1], ApiValue(name));
    EXPECT_EQ(calls[3].arguments[0], ApiValue(Number(bytes))) << name;
  }
}

struct Failure {
  const char* what;
  std::string name;
  std::optional<ApiFunction> failing;  // none: the name itself is not found
  std::size_t callsMade;
};

void PrintTo(const Failure& c, std::ostream* os) { *os << c.what; }

class PlayRecordingFailure : public PlayRecordingCalls, public testing::WithParamInterface<Failure> {};

TEST_P(PlayRecordingFailure, StopsQuietlyAtTheFirstNull) {
  const Failure& c = GetParam();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const auto calls = Play(c.name, c.failing);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(calls.size(), c.callsMade);
  EXPECT_EQ(calls.back().result, 0u);
  EXPECT_FALSE(sdl::BackendSoundDevice().IsOpen()) << "nothing was played";
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, PlayRecordingFailure,
    testing::Values(Failure{"no such recording", "NUM_20", std::nullopt, 1},
                    Failure{"empty name", "", std::nullopt, 1},
                    Failure{"find gives null", "NUM_4", ApiFunction::FindResourceA, 1},
                    Failure{"load gives null", "NUM_4", ApiFunction::LoadResource, 2},
                    Failure{"lock gives null", "NUM_4", ApiFunction::LockResource, 3}));

}  // namespace
