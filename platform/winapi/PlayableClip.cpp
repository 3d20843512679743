/*
 * Takes a sound from raw file bytes to a clip the device accepts, stopping at the first check that
 * fails: the bytes must parse as a wave, hold samples, have a sample width with an encoding, and
 * suit the device.
 */
#include "winapi/PlayableClip.h"

#include "winapi/WaveReader.h"

namespace winapi {

namespace {

std::optional<SampleEncoding> Encoding(std::uint16_t bitsPerSample) {
  switch (bitsPerSample) {
    case 8: return SampleEncoding::kUnsigned8;
    case 16: return SampleEncoding::kSigned16;
    case 32: return SampleEncoding::kSigned32;
    default: return std::nullopt;  // 24-bit samples: no device takes them
  }
}

std::string Describe(const WaveFormat& format) {
  return std::to_string(format.channels) + " channel(s) of " + std::to_string(format.bitsPerSample) +
         "-bit samples at " + std::to_string(format.samplesPerSecond) + " Hz";
}

}  // namespace

ClipCheck CheckClip(std::span<const std::uint8_t> file, const SoundDevice& device) {
  const auto wave = ReadWave(file);
  if (!wave) {
    return {};
  }
  if (wave->samples.empty()) {
    return {std::nullopt, "the sound has no samples to play"};
  }
  // Shared by two refusals: a width without an encoding, found before the device is asked, and a
  // format the device turns down.
  const auto cannotPlay = [&] {
    return ClipCheck{std::nullopt, "the sound device cannot play " + Describe(wave->format)};
  };
  const auto encoding = Encoding(wave->format.bitsPerSample);
  if (!encoding) {
    return cannotPlay();
  }
  const PcmClip clip{{static_cast<int>(wave->format.samplesPerSecond), wave->format.channels, *encoding},
                     wave->samples};
  if (!device.Takes(clip.format)) {
    return cannotPlay();
  }
  return {clip, {}};
}

// The bytes must already be in memory, because the length is read from them before anything else
// is checked.
ClipCheck CheckClipAt(const std::uint8_t* file, const SoundDevice& device) {
  return CheckClip({file, static_cast<std::size_t>(RiffFileLength(file))}, device);
}

}  // namespace winapi
