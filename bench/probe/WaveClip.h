#pragma once
// A 16-bit PCM recording as the probe needs it to find it in what the program played: its sample bytes,
// and how many of them are the silence it begins with.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace probe {

struct WaveClip {
  std::vector<std::uint8_t> samples;
  std::size_t leadingSilenceBytes = 0;
};

// Throws std::runtime_error for anything but a 16-bit PCM WAV file with a sound in it.
WaveClip LoadWaveClip(const std::string& path);

}  // namespace probe
