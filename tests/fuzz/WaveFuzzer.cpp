// libFuzzer target for everything that reads a WAV file's bytes when a sound plays from memory: the
// RIFF/WAVE reader, the RIFF length that sndPlaySoundA takes from the file's own header, and the mixer
// that reads the samples in place as they sound.
//
// libFuzzer hands over each input in a heap block of exactly its size, so AddressSanitizer sees any
// read past it. The mixer is driven here directly, buffer by buffer: behind sndPlaySoundA it runs on
// SDL's audio thread, which renders nothing before a device that has just opened is closed again, and
// each close waits out two of its buffers, so the real call would cost the fuzzer its speed and still
// not read the samples.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "audio/ClipMixer.h"
#include "winapi/WaveReader.h"

namespace {

constexpr std::size_t kRiffHeaderSize = 8;
// The smallest device buffer the sound device asks SDL for, so that a clip takes several buffers and a
// second start cuts it off midway.
constexpr std::size_t kBufferFrames = 16;

void Require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
  }
}

bool Inside(std::span<const std::uint8_t> part, std::span<const std::uint8_t> whole) {
  return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

bool SameSound(const std::optional<winapi::WaveSound>& a, const std::optional<winapi::WaveSound>& b) {
  if (!a || !b) {
    return a.has_value() == b.has_value();
  }
  return a->format.channels == b->format.channels && a->format.samplesPerSecond == b->format.samplesPerSecond &&
         a->format.bitsPerSample == b->format.bitsPerSample && a->format.blockAlign == b->format.blockAlign &&
         a->samples.data() == b->samples.data() && a->samples.size() == b->samples.size();
}

void CheckWave(std::span<const std::uint8_t> file, const winapi::WaveSound& wave) {
  const winapi::WaveFormat& format = wave.format;
  const unsigned bits = format.bitsPerSample;
  Require(bits == 8 || bits == 16 || bits == 24 || bits == 32, "samples of whole bytes, 8 to 32 bits");
  Require(format.channels > 0 && format.samplesPerSecond > 0, "a channel and a rate");
  Require(format.blockAlign == format.channels * (bits / 8), "block align is one frame");
  Require(wave.samples.size() % format.blockAlign == 0, "whole frames");
  Require(Inside(wave.samples, file), "samples inside the file");
}

// sndPlaySoundA knows a file only by its address, so it reads as far as the RIFF header says (which
// needs the header's 8 bytes): what lies past that must not change what is read.
void CheckOnlyTheRiffLengthMatters(std::span<const std::uint8_t> file, const std::optional<winapi::WaveSound>& wave) {
  if (file.size() < kRiffHeaderSize) {
    return;
  }
  const std::uint64_t length = winapi::RiffFileLength(file.data());
  if (length < file.size()) {
    Require(SameSound(winapi::ReadWave(file.first(length)), wave), "bytes past the RIFF length are ignored");
  }
}

std::optional<winapi::SampleEncoding> Encoding(std::uint16_t bitsPerSample) {
  switch (bitsPerSample) {
    case 8: return winapi::SampleEncoding::kUnsigned8;
    case 16: return winapi::SampleEncoding::kSigned16;
    case 32: return winapi::SampleEncoding::kSigned32;
    default: return std::nullopt;  // 24-bit samples are never played
  }
}

// Plays the clip, cuts it off after one buffer with a second start (the first play fades out), and
// renders until the mixer falls silent.
void Mix(const winapi::WaveSound& wave) {
  const auto encoding = Encoding(wave.format.bitsPerSample);
  if (!encoding || wave.format.samplesPerSecond > INT_MAX) {
    return;  // not a format the sound device plays
  }
  audio::ClipMixer mixer({static_cast<int>(wave.format.samplesPerSecond), wave.format.channels, *encoding});
  std::vector<std::uint8_t> buffer(kBufferFrames * wave.format.blockAlign);
  mixer.Start(wave.samples);
  mixer.Render(buffer);
  const std::size_t played = std::min(buffer.size(), wave.samples.size());
  Require(std::equal(wave.samples.begin(), wave.samples.begin() + static_cast<std::ptrdiff_t>(played), buffer.begin()),
          "a clip starts with its own samples, untouched");
  mixer.Start(wave.samples);
  // The fade is at most what was left of the first play, so both plays end within this many buffers.
  const std::size_t mostBuffers = 2 * (wave.samples.size() / buffer.size() + 1);
  for (std::size_t rendered = 0; mixer.Sounding(); ++rendered) {
    Require(rendered < mostBuffers, "the mixer falls silent after the fade and the clip");
    mixer.Render(buffer);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const auto wave = winapi::ReadWave(file);
  CheckOnlyTheRiffLengthMatters(file, wave);
  if (wave) {
    CheckWave(file, *wave);
    Mix(*wave);
  }
  return 0;
}
