#pragma once
// Reads a RIFF/WAVE file of PCM samples held in memory, without copying the samples.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace winapi {

struct WaveFormat {
  std::uint16_t channels;
  std::uint32_t samplesPerSecond;
  std::uint16_t bitsPerSample;  // 8 (unsigned), 16, 24 or 32 (signed, little-endian)
  std::uint16_t blockAlign;     // bytes per frame: channels * bitsPerSample / 8
};

struct WaveSound {
  WaveFormat format;
  std::span<const std::uint8_t> samples;  // whole frames, inside the bytes that were read
};

// The format and samples of a PCM WAV file, or nothing when the bytes are not one. The chunks are
// walked with every size checked against `file` and nothing outside it is read: the "fmt " chunk may
// stand anywhere, chunks of odd size are followed by a padding byte, and chunks other than "fmt " and
// "data" are skipped. A PCM format tag or an extensible format with the PCM subformat is accepted.
std::optional<WaveSound> ReadWave(std::span<const std::uint8_t> file);

// The length of a RIFF file from its first 8 bytes (its RIFF size + 8), or 0 when they are not a RIFF
// header. This is how far a file given only by its address extends.
std::uint64_t RiffFileLength(const std::uint8_t* header);

}  // namespace winapi
