#pragma once
// A sound to play: PCM samples held in memory elsewhere, with their format.

#include <cstddef>
#include <cstdint>
#include <span>

namespace winapi {

enum class SampleEncoding { kUnsigned8, kSigned16, kSigned32 };  // multi-byte samples little-endian

struct PcmFormat {
  int samplesPerSecond;
  int channels;
  SampleEncoding encoding;

  std::size_t BytesPerSample() const;
  std::size_t BytesPerFrame() const { return BytesPerSample() * static_cast<std::size_t>(channels); }
  friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

struct PcmClip {
  PcmFormat format;
  std::span<const std::uint8_t> samples;  // whole frames; never copied, so they must outlive the playing

  double Seconds() const;
};

}  // namespace winapi
