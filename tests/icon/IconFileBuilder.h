#pragma once
// Writes small icon (.ico) files for the decoder's tests, field by field, so that a case can break any field.

#include <cstdint>
#include <vector>

namespace icon_test {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A 32-bit icon bitmap: header (height doubled for the mask), B G R A rows bottom-up, then the 1-bit
// mask rows bottom-up, each padded to 4 bytes. `argb` runs top-down; `transparent` marks mask bits.
inline Bytes Bitmap32(int width, int height, const std::vector<std::uint32_t>& argb,
                      const std::vector<bool>& transparent = {}) {
  const std::size_t maskRow = (std::size_t(width) + 31) / 32 * 4;
  Bytes bytes(40 + std::size_t(width) * height * 4 + maskRow * height);
  Put32(bytes, 0, 40);
  Put32(bytes, 4, static_cast<std::uint32_t>(width));
  Put32(bytes, 8, static_cast<std::uint32_t>(2 * height));
  Put16(bytes, 12, 1);
  Put16(bytes, 14, 32);
  std::size_t at = 40;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x, at += 4) Put32(bytes, at, argb[std::size_t(y) * width + x]);
  }
  for (int y = height - 1; y >= 0; --y, at += maskRow) {
    for (int x = 0; x < width; ++x) {
      if (!transparent.empty() && transparent[std::size_t(y) * width + x]) bytes[at + x / 8] |= 0x80 >> (x % 8);
    }
  }
  return bytes;
}

// What one directory entry says, and the bytes it points at.
struct Entry {
  int width;
  int height;
  std::uint16_t bitCount;
  Bytes data;
};

// An icon file: the directory, its entries, then each entry's data in order.
inline Bytes IconFile(const std::vector<Entry>& entries) {
  Bytes bytes(6 + 16 * entries.size());
  Put16(bytes, 2, 1);
  Put16(bytes, 4, static_cast<std::uint16_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::size_t at = 6 + 16 * i;
    bytes[at] = static_cast<std::uint8_t>(entries[i].width);  // 256 is written as 0
    bytes[at + 1] = static_cast<std::uint8_t>(entries[i].height);
    Put16(bytes, at + 4, 1);
    Put16(bytes, at + 6, entries[i].bitCount);
    Put32(bytes, at + 8, static_cast<std::uint32_t>(entries[i].data.size()));
    Put32(bytes, at + 12, static_cast<std::uint32_t>(bytes.size()));
    bytes.insert(bytes.end(), entries[i].data.begin(), entries[i].data.end());
  }
  return bytes;
}

}  // namespace icon_test
