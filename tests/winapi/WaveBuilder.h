#pragma once
// Builds RIFF/WAVE files chunk by chunk, well-formed or not, for the reader and the sound tests.

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace wavetest {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

struct Chunk {
  std::string id;
  Bytes body;
  std::optional<std::uint32_t> declaredSize = std::nullopt;  // a size other than the body's
};

// A "fmt " body: tag, channels, rate, bits; block align and byte rate follow unless given.
inline Bytes Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                    std::optional<std::uint16_t> blockAlign = std::nullopt) {
  const std::uint16_t align = blockAlign.value_or(static_cast<std::uint16_t>(channels * (bits / 8)));
  Bytes body;
  Put16(body, tag);
  Put16(body, channels);
  Put32(body, rate);
  Put32(body, rate * align);
  Put16(body, align);
  Put16(body, bits);
  return body;
}

// A WAVE_FORMAT_EXTENSIBLE "fmt " body with the given subformat tag (1 = PCM, 3 = float).
inline Bytes ExtensibleFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint16_t subformat) {
  Bytes body = Format(0xFFFE, channels, rate, bits);
  Put16(body, 22);      // extension size
  Put16(body, bits);    // valid bits
  Put32(body, 0);       // channel mask
  Put16(body, subformat);
  const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  body.insert(body.end(), std::begin(guidTail), std::end(guidTail));
  return body;
}

// A RIFF file of the chunks, each padded to an even length; its RIFF size is exact unless given.
inline Bytes Riff(const std::vector<Chunk>& chunks, std::optional<std::uint32_t> riffSize = std::nullopt) {
  Bytes body = {'W', 'A', 'V', 'E'};
  for (const Chunk& chunk : chunks) {
    body.insert(body.end(), chunk.id.begin(), chunk.id.end());
    Put32(body, chunk.declaredSize.value_or(static_cast<std::uint32_t>(chunk.body.size())));
    body.insert(body.end(), chunk.body.begin(), chunk.body.end());
    if (chunk.body.size() % 2 == 1 && !chunk.declaredSize) {
      body.push_back(0);
    }
  }
  Bytes file = {'R', 'I', 'F', 'F'};
  Put32(file, riffSize.value_or(static_cast<std::uint32_t>(body.size())));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// `count` bytes of a pattern that no run of silence or of another pattern matches by chance.
inline Bytes Pattern(std::size_t count, std::uint8_t seed = 1) {
  Bytes out(count);
  std::uint32_t state = seed * 2654435761u;
  for (auto& byte : out) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  return out;
}

// The bytes in a heap block of exactly their size, so that AddressSanitizer sees any read past them.
class ExactBuffer {
 public:
  explicit ExactBuffer(const Bytes& bytes) : size_(bytes.size()), data_(new std::uint8_t[bytes.size()]) {
    if (!bytes.empty()) {
      std::memcpy(data_.get(), bytes.data(), bytes.size());
    }
  }
  std::span<const std::uint8_t> Span() const { return {data_.get(), size_}; }
  const std::uint8_t* Data() const { return data_.get(); }

 private:
  std::size_t size_;
  std::unique_ptr<std::uint8_t[]> data_;
};

}  // namespace wavetest
