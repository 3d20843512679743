/*
 * Parses a RIFF WAVE file in memory into its PCM format and a view of its samples. ReadWave walks
 * the chunks until it has one format and one data chunk, and ReadFormat vets the format.
 * Everything is bounded by the span and by the length in the header, whichever is shorter. The
 * samples are not copied, so the file's bytes must outlive the result.
 */
#include "winapi/WaveReader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace winapi {

namespace {

constexpr std::uint16_t kFormatPcm = 0x0001;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// KSDATAFORMAT_SUBTYPE_PCM, as stored in a file.
constexpr std::array<std::uint8_t, 16> kPcmSubformat = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                        0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr std::size_t kPcmFormatSize = 16;
constexpr std::size_t kExtensibleFormatSize = 40;

// Assembled byte by byte, as the file is little-endian and a field may lie at any alignment.
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool IsId(const std::uint8_t* p, const char (&id)[5]) { return std::memcmp(p, id, 4) == 0; }

bool IsPcm(std::span<const std::uint8_t> chunk) {
  const std::uint16_t tag = Read16(chunk.data());
  if (tag == kFormatPcm) {
    return true;
  }
  // The size test comes first, as the subformat takes bytes 24 to 39 of the chunk.
  return tag == kFormatExtensible && chunk.size() >= kExtensibleFormatSize &&
         std::equal(kPcmSubformat.begin(), kPcmSubformat.end(), chunk.begin() + 24);
}

std::optional<WaveFormat> ReadFormat(std::span<const std::uint8_t> chunk) {
  if (chunk.size() < kPcmFormatSize || !IsPcm(chunk)) {
    return std::nullopt;
  }
  const WaveFormat format{Read16(chunk.data() + 2), Read32(chunk.data() + 4), Read16(chunk.data() + 14),
                          Read16(chunk.data() + 12)};
  const bool wholeBytes = format.bitsPerSample % 8 == 0 && format.bitsPerSample >= 8 && format.bitsPerSample <= 32;
  // Stereo at 16 bits must have a block of 2 * 2 = 4 bytes. The checks also keep blockAlign above
  // zero, which ReadWave divides by.
  if (format.channels == 0 || format.samplesPerSecond == 0 || !wholeBytes ||
      format.blockAlign != format.channels * (format.bitsPerSample / 8)) {
    return std::nullopt;
  }
  return format;
}

}  // namespace

std::uint64_t RiffFileLength(const std::uint8_t* header) {
  // The stored size leaves out the id and the size field itself: 36 means a file of 44 bytes. The
  // sum is 64-bit, so the largest size does not wrap.
  return IsId(header, "RIFF") ? std::uint64_t{Read32(header + 4)} + 8 : 0;
}

std::optional<WaveSound> ReadWave(std::span<const std::uint8_t> file) {
  constexpr std::size_t kRiffHeaderSize = 12;
  constexpr std::size_t kChunkHeaderSize = 8;
  if (file.size() < kRiffHeaderSize || !IsId(file.data(), "RIFF") || !IsId(file.data() + 8, "WAVE")) {
    return std::nullopt;
  }
  // Sizes are added in 64 bits, so that no chunk size can wrap an offset back into the file.
  const std::uint64_t end = std::min<std::uint64_t>(file.size(), RiffFileLength(file.data()));
  std::optional<WaveFormat> format;
  std::optional<std::span<const std::uint8_t>> samples;
  std::uint64_t at = kRiffHeaderSize;
  // Stops as soon as both chunks are found, so whatever follows them is not examined.
  while (at + kChunkHeaderSize <= end && !(format && samples)) {
    const std::uint8_t* header = file.data() + at;
    const std::uint64_t size = Read32(header + 4);
    const std::uint64_t bodyAt = at + kChunkHeaderSize;
    // A chunk reaching past the end refuses the whole file, rather than being cut short.
    if (bodyAt + size > end) {
      return std::nullopt;
    }
    const auto body = file.subspan(bodyAt, size);
    if (IsId(header, "fmt ") && !format) {
      format = ReadFormat(body);
      if (!format) {
        return std::nullopt;
      }
    } else if (IsId(header, "data") && !samples) {
      samples = body;
    }
    // Chunks start at even offsets: a body of 5 bytes at 20 ends at 25, and the next header is at
    // 26.
    at = bodyAt + size + (size & 1);
  }
  if (!format || !samples) {
    return std::nullopt;
  }
  // Drops an incomplete last frame: 10 bytes in blocks of 4 leave 8.
  const std::size_t wholeFrames = samples->size() - samples->size() % format->blockAlign;
  return WaveSound{*format, samples->first(wholeFrames)};
}

}  // namespace winapi
