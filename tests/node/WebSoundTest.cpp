// The Web Audio sound device under sndPlaySoundA, against the page stand-in's AudioContext.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "PageFixture.h"
#include "WaveBuilder.h"
#include "audio/Fade.h"
#include "winapi/MMSystem.h"
#include "winapi/Resources.h"
#include "winapi/SoundDevice.h"

namespace {

using wavetest::Bytes;

// A recording as the program plays it: found among the resources, handed over by its address.
LPCSTR Recording(const char* name) {
  HRSRC info = FindResourceA(nullptr, name, "WAVE");
  return info ? static_cast<LPCSTR>(LockResource(LoadResource(nullptr, info))) : nullptr;
}

// Its own program, so that the first gesture of the first test is the page's first.
class WebSoundTest : public PageTest {};

TEST_F(WebSoundTest, TheFirstGestureUnlocksAudioAndPreparesEveryRecordingOnceTheyAreIn) {
  // The page started the program before the recordings were in its memory (a thenable the test settles).
  emscripten_run_script("Module.memoryComplete = {then: (arrived) => { Module.page.recordingsArrive = arrived; }};");
  ShowAt(1);
  ASSERT_EQ(PageInt("Module.page.audio.contexts.length"), 0);
  Pointer("pointerdown", 30, 30);
  ASSERT_EQ(PageInt("Module.page.audio.contexts.length"), 1);
  EXPECT_EQ(PageInt("Module.page.audio.buffers.length"), 0) << "prepared before the recordings were in";
  emscripten_run_script("Module.page.recordingsArrive()");
  EXPECT_EQ(PageInt("Module.page.audio.buffers.length"), 19);
  EXPECT_EQ(PageInt("Module.page.audio.buffers.every((b) => b.sampleRate == 22050 && b.numberOfChannels == 1)"), 1);
  // Each buffer is as long as its recording and holds its samples, s16 / 32768.
  const auto* wave = reinterpret_cast<const std::uint8_t*>(Recording("NUM_1"));
  ASSERT_NE(wave, nullptr);
  const int dataBytes = *reinterpret_cast<const std::uint32_t*>(wave + 40);  // the recordings' plain header
  EXPECT_EQ(PageInt("Module.page.audio.buffers[0].length"), dataBytes / 2);
  const auto sample = *reinterpret_cast<const std::int16_t*>(wave + 44 + 2 * 1000);
  EXPECT_EQ(PageInt("Math.round(Module.page.audio.buffers[0].getChannelData(0)[1000] * 32768)"), sample);

  ASSERT_TRUE(sndPlaySoundA(Recording("NUM_1"), SND_MEMORY | SND_ASYNC));
  EXPECT_EQ(PageInt("Module.page.audio.buffers.length"), 19) << "played from the prepared buffer";
  EXPECT_EQ(PageInt("Module.page.audio.sources[0].buffer === Module.page.audio.buffers[0]"), 1);
}

TEST_F(WebSoundTest, ANewSoundCutsOffTheOneSoundingAndNullStopsIt) {
  ShowAt(1);
  Pointer("pointerdown", 30, 30);
  ASSERT_TRUE(sndPlaySoundA(Recording("NUM_1"), SND_MEMORY | SND_ASYNC));
  EXPECT_TRUE(winapi::CurrentSoundDevice()->Sounding());
  ASSERT_TRUE(sndPlaySoundA(Recording("NUM_2"), SND_MEMORY | SND_ASYNC));
  const int first = PageInt("Module.page.audio.sources.length") - 2;
  // The first fades out over a few milliseconds and then stops; the second plays on.
  EXPECT_EQ(PageInt(("Math.round(Module.page.audio.sources[" + std::to_string(first) + "].stoppedAt * 1000)").c_str()),
            audio::kFadeMilliseconds);
  EXPECT_EQ(PageInt(("Module.page.audio.sources[" + std::to_string(first) +
                     "].target.gain.ramps.at(-1).value").c_str()), 0);
  EXPECT_EQ(PageInt("Module.page.audio.sources.at(-1).stoppedAt === null"), 1);
  // The first's end does not silence the second, nor put the audio to sleep under it.
  emscripten_run_script(("Module.page.audio.sources[" + std::to_string(first) + "].end()").c_str());
  EXPECT_TRUE(winapi::CurrentSoundDevice()->Sounding());
  EXPECT_EQ(PageInt("Module.page.audio.contexts[0].state === 'running'"), 1);

  ASSERT_TRUE(sndPlaySoundA(nullptr, 0));
  EXPECT_EQ(PageInt("Module.page.audio.sources.at(-1).stoppedAt !== null"), 1);
  EXPECT_FALSE(winapi::CurrentSoundDevice()->Sounding());
}

TEST_F(WebSoundTest, TheAudioSleepsOnceThePageHasBeenSilentAWhileAndWakesForTheNextWord) {
  ShowAt(1);
  Pointer("pointerdown", 30, 30);
  ASSERT_TRUE(sndPlaySoundA(Recording("NUM_3"), SND_MEMORY | SND_ASYNC));
  EXPECT_EQ(PageInt("Module.page.timers.length"), 0) << "no timer while a word sounds";
  emscripten_run_script("Module.page.audio.sources.at(-1).end()");
  EXPECT_EQ(PageInt("Module.page.audio.contexts[0].state === 'running'"), 1) << "asleep at once after a word";
  ASSERT_EQ(PageInt("Module.page.timers.length"), 1);
  EXPECT_GE(PageInt("Module.page.timers[0].delay"), 5000) << "a pause between two words puts it to sleep";
  EXPECT_EQ(PageInt("Module.page.runTimers()"), 1);
  EXPECT_EQ(PageInt("Module.page.audio.contexts[0].state === 'suspended'"), 1);
  ASSERT_TRUE(sndPlaySoundA(Recording("NUM_4"), SND_MEMORY | SND_ASYNC));
  EXPECT_EQ(PageInt("Module.page.audio.contexts[0].state === 'running'"), 1);
  EXPECT_TRUE(winapi::CurrentSoundDevice()->Sounding());
  // A word before the sleep is due keeps it awake, and nothing is left to wake the page later.
  emscripten_run_script("Module.page.audio.sources.at(-1).end()");
  ASSERT_TRUE(sndPlaySoundA(Recording("NUM_5"), SND_MEMORY | SND_ASYNC));
  EXPECT_EQ(PageInt("Module.page.timers.length"), 0);
  EXPECT_EQ(PageInt("Module.page.audio.contexts[0].state === 'running'"), 1);
}

TEST_F(WebSoundTest, WhileTheRecordingsAreOnTheirWayTheLastWordAskedForWaitsForThem) {
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "they arrive" : "they do not arrive whole");
    emscripten_run_script(
        "Module.memoryComplete = {then: (arrived, failed) => { Module.page.settleMemory = "
        "(whole) => whole ? arrived() : failed(new Error('cut short')); }};");
    ShowAt(1);
    Pointer("pointerdown", 30, 30);
    const int before = PageInt("Module.page.audio.sources.length");
    EXPECT_TRUE(sndPlaySoundA(Recording("NUM_6"), SND_MEMORY | SND_ASYNC));
    EXPECT_TRUE(sndPlaySoundA(Recording("NUM_7"), SND_MEMORY | SND_ASYNC));
    EXPECT_FALSE(sndPlaySoundA(Recording("NUM_7"), SND_MEMORY)) << "a word cannot be waited for";
    EXPECT_EQ(PageInt("Module.page.audio.sources.length"), before) << "played before its bytes were in";
    emscripten_run_script(whole ? "Module.page.settleMemory(true)" : "Module.page.settleMemory(false)");
    ASSERT_EQ(PageInt("Module.page.audio.sources.length"), before + (whole ? 1 : 0));
    if (whole) {
      const auto* wave = reinterpret_cast<const std::uint8_t*>(Recording("NUM_7"));
      const int dataBytes = *reinterpret_cast<const std::uint32_t*>(wave + 40);
      EXPECT_EQ(PageInt("Module.page.audio.sources.at(-1).buffer.length"), dataBytes / 2) << "not NUM_7";
    }
    // The page says when there will be no words.
    EXPECT_EQ(PageInt("document.getElementById('kordevan-notice').hidden"), whole ? 1 : 0);
    emscripten_run_script("document.getElementById('kordevan-notice-ok').dispatch('click', {})");
    EXPECT_EQ(PageInt("document.getElementById('kordevan-notice').hidden"), 1) << "its OK does not hide it";
    // From then on a word plays at once, or, without the recordings, fails.
    EXPECT_EQ(sndPlaySoundA(Recording("NUM_8"), SND_MEMORY | SND_ASYNC), whole ? TRUE : FALSE);
    EXPECT_EQ(PageInt("Module.page.audio.sources.length"), before + (whole ? 2 : 0));
    sndPlaySoundA(nullptr, 0);
    delete form;
    form = nullptr;
  }
}

TEST_F(WebSoundTest, AWordStoppedWhileTheRecordingsAreOnTheirWayIsNotSpokenWhenTheyCome) {
  emscripten_run_script("Module.memoryComplete = {then: (arrived) => { Module.page.settleMemory = arrived; }};");
  ShowAt(1);
  Pointer("pointerdown", 30, 30);
  const int before = PageInt("Module.page.audio.sources.length");
  EXPECT_TRUE(sndPlaySoundA(Recording("NUM_9"), SND_MEMORY | SND_ASYNC));
  EXPECT_TRUE(sndPlaySoundA(nullptr, 0));
  emscripten_run_script("Module.page.settleMemory()");
  EXPECT_EQ(PageInt("Module.page.audio.sources.length"), before);
}

// A clip Web Audio cannot make a buffer of (createBuffer would throw, and the page stop) is refused before
// it reaches the page, and the console says why: the board goes on, silent, and the next word plays.
TEST_F(WebSoundTest, AClipThePageCannotPlayNeverReachesItAndTheBoardGoesOn) {
  ShowAt(1);
  Pointer("pointerdown", 30, 30);
  const Bytes noFrames = wavetest::Riff({{"fmt ", wavetest::Format(1, 1, 22050, 16)}, {"data", {}}});
  const Bytes tooSlow = wavetest::Riff({{"fmt ", wavetest::Format(1, 1, 4000, 16)}, {"data", wavetest::Pattern(400)}});
  const int buffers = PageInt("Module.page.audio.buffers.length");
  const int sources = PageInt("Module.page.audio.sources.length");
  const std::vector<std::pair<const Bytes*, std::string>> refused = {
      {&noFrames, "sndPlaySoundA: the sound has no samples to play"},
      {&tooSlow, "sndPlaySoundA: the sound device cannot play 1 channel(s) of 16-bit samples at 4000 Hz"}};
  for (const auto& [file, said] : refused) {
    EXPECT_EQ(sndPlaySoundA(reinterpret_cast<LPCSTR>(file->data()), SND_MEMORY | SND_ASYNC), FALSE);
    EXPECT_EQ(PageString("Module.page.errors.at(-1)"), said) << "the console is not told why";
  }
  EXPECT_EQ(PageInt("Module.page.audio.buffers.length"), buffers);
  EXPECT_EQ(PageInt("Module.page.audio.sources.length"), sources);
  Pointer("pointerup", 30, 30);
  EXPECT_EQ(form->log, (std::vector<std::string>{"A down", "A click"}));
  ASSERT_TRUE(sndPlaySoundA(Recording("NUM_2"), SND_MEMORY | SND_ASYNC));
  EXPECT_EQ(PageInt("Module.page.audio.sources.length"), sources + 1);
}

}  // namespace
