/*
 * Decodes an icon file in memory into top-down ARGB images. DecodeIcon checks the file header and
 * walks the directory; ReadEntry turns each record into a size and a view of its bytes, and
 * ReadBitmap turns that view into pixels. An Outcome separates an entry that is merely passed over
 * from one that condemns the whole file. The views borrow the caller's bytes, while the finished
 * images own their pixels.
 */
#include "sdl/IconDecoder.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace sdl {
namespace {

// Field sizes of the icon file format (all little-endian).
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kBitmapHeaderSize = 40;
constexpr std::uint16_t kIconType = 1;
constexpr std::uint32_t kUncompressed = 0;
constexpr int kSideWrittenAsZero = 256;

// The readers do no bounds check of their own: the caller makes sure that the bytes from `at` on
// exist.
std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  // Each byte is widened to unsigned before the shift, since a top byte of 0x80 or more would not
  // fit a signed int when moved up by 24.
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::int32_t ReadI32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int32_t>(ReadU32(bytes, at));
}

// What the directory promises about one image.
struct Entry {
  int width;
  int height;
  std::uint16_t bitCount;  // 0 when the directory leaves it to the bitmap header
  std::span<const std::uint8_t> data;
};

bool IsPng(std::span<const std::uint8_t> data) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return data.size() >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), data.begin());
}

enum class Outcome { Image, Skipped, Malformed };

// Reads one 32-bit bitmap entry: a header whose height counts the colour rows and the mask rows,
// the colour rows bottom-up as B, G, R, A bytes, then the 1-bit mask rows bottom-up (1 = transparent).
Outcome ReadBitmap(const Entry& entry, IconImage& image) {
  const auto data = entry.data;
  if (data.size() < kBitmapHeaderSize) {
    return Outcome::Malformed;
  }
  const std::uint32_t headerSize = ReadU32(data, 0);
  const std::int32_t width = ReadI32(data, 4);
  const std::int32_t doubledHeight = ReadI32(data, 8);
  const std::uint16_t planes = ReadU16(data, 12);
  const std::uint16_t bitCount = ReadU16(data, 14);
  const std::uint32_t compression = ReadU32(data, 16);
  const std::uint32_t paletteEntries = ReadU32(data, 32);
  // The directory's sides lie between 1 and 256, so agreeing with them also rules out zero and
  // negative sizes, and the unsigned conversions below are sound. A 32 x 32 image must state a
  // height of 64 here.
  if (headerSize < kBitmapHeaderSize || width != entry.width || doubledHeight != 2 * entry.height || planes != 1 ||
      (entry.bitCount != 0 && entry.bitCount != bitCount)) {
    return Outcome::Malformed;
  }
  // Tested before the compression, so that an entry of another depth is passed over whatever its
  // compression, and does not spoil the file.
  if (bitCount != 32) {
    return Outcome::Skipped;
  }
  if (compression != kUncompressed) {
    return Outcome::Malformed;
  }

  // Worked out in 64 bits, because the header size and palette count come from the file and could
  // wrap in 32. For 32 x 32 with a 40-byte header and no palette, the colours start at 40, the
  // mask at 40 + 128 * 32 = 4136, and the data must reach 4264.
  const std::uint64_t colourStart = std::uint64_t{headerSize} + std::uint64_t{paletteEntries} * 4;
  const std::uint64_t colourRow = std::uint64_t(width) * 4;
  // Mask rows are padded to whole 32-bit words: a width of 48 takes two words, 8 bytes.
  const std::uint64_t maskRow = (std::uint64_t(width) + 31) / 32 * 4;
  const std::uint64_t maskStart = colourStart + colourRow * std::uint64_t(entry.height);
  if (maskStart + maskRow * std::uint64_t(entry.height) > data.size()) {
    return Outcome::Malformed;
  }

  image.width = entry.width;
  image.height = entry.height;
  image.pixels.resize(std::size_t(width) * std::size_t(entry.height));
  bool anyAlpha = false;
  for (int y = 0; y < entry.height; ++y) {
    // The file's last row is the top of the picture, so y = 0 reads row height - 1.
    const std::size_t row = colourStart + colourRow * std::size_t(entry.height - 1 - y);
    for (int x = 0; x < width; ++x) {
      // Bytes in the order B, G, R, A read as a little-endian number give 0xAARRGGBB, the layout
      // IconImage wants.
      const std::uint32_t pixel = ReadU32(data, row + std::size_t(x) * 4);
      anyAlpha = anyAlpha || (pixel >> 24) != 0;
      image.pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = pixel;
    }
  }
  // An image whose alpha bytes are all zero predates alpha channels: its mask alone says what shows.
  if (!anyAlpha) {
    for (int y = 0; y < entry.height; ++y) {
      const std::size_t row = maskStart + maskRow * std::size_t(entry.height - 1 - y);
      for (int x = 0; x < width; ++x) {
        // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, shifted down by
        // 5.
        const bool transparent = (data[row + std::size_t(x) / 8] >> (7 - x % 8) & 1) != 0;
        auto& pixel = image.pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
        // The alpha is zero throughout here, so a pixel that shows must be made opaque explicitly.
        pixel = transparent ? 0 : (pixel | 0xFF000000u);
      }
    }
  }
  return Outcome::Image;
}

std::optional<Entry> ReadEntry(std::span<const std::uint8_t> bytes, std::size_t at) {
  // A side of 0 in the directory stands for 256, which one byte cannot hold.
  const int width = bytes[at] == 0 ? kSideWrittenAsZero : bytes[at];
  const int height = bytes[at + 1] == 0 ? kSideWrittenAsZero : bytes[at + 1];
  const std::uint16_t bitCount = ReadU16(bytes, at + 6);
  const std::uint32_t size = ReadU32(bytes, at + 8);
  const std::uint32_t offset = ReadU32(bytes, at + 12);
  // The sum is taken in 64 bits: an offset near the 32-bit limit plus a size would otherwise wrap
  // to a small number and pass.
  if (std::uint64_t{offset} + size > bytes.size()) {
    return std::nullopt;
  }
  return Entry{width, height, bitCount, bytes.subspan(offset, size)};
}

}  // namespace

std::vector<IconImage> DecodeIcon(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kDirectorySize || ReadU16(bytes, 0) != 0 || ReadU16(bytes, 2) != kIconType) {
    return {};
  }
  const std::size_t count = ReadU16(bytes, 4);
  if (bytes.size() < kDirectorySize + count * kEntrySize) {
    return {};
  }
  std::vector<IconImage> images;
  for (std::size_t i = 0; i < count; ++i) {
    const auto entry = ReadEntry(bytes, kDirectorySize + i * kEntrySize);
    if (!entry) {
      return {};
    }
    // Sorted out before ReadBitmap, which would take the PNG signature for a bad header size and
    // report the file as malformed.
    if (IsPng(entry->data)) {
      continue;
    }
    IconImage image;
    switch (ReadBitmap(*entry, image)) {
      case Outcome::Image:
        images.push_back(std::move(image));
        break;
      case Outcome::Skipped:
        break;
      case Outcome::Malformed:
        // Images already decoded from earlier entries are dropped as well.
        return {};
    }
  }
  return images;
}

}  // namespace sdl
