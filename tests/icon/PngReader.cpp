/*
 * Loads a whole PNG, walks its chunks while checking each CRC, joins the compressed pixel data,
 * then inflates it in one go and repacks the rows as ARGB.
 */
#include "PngReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace icon_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// High byte first: 00 00 01 00 reads as 256. The bounds check also stops the chunk loop on a file
// that ends without an IEND.
std::uint32_t ReadBigEndian32(const Bytes& bytes, std::size_t at) {
  if (at + 4 > bytes.size()) throw std::runtime_error("PNG cut short");
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         std::uint32_t{bytes[at + 3]};
}

}  // namespace

sdl::IconImage ReadPng(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path.string());
  const Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};

  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < sizeof kSignature || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) {
    throw std::runtime_error(path.string() + " is not a PNG");
  }
  sdl::IconImage image;
  Bytes compressed;
  bool ended = false;
  for (std::size_t at = sizeof kSignature; !ended;) {
    const std::uint32_t length = ReadBigEndian32(bytes, at);
    // Length, type and CRC take 4 bytes each, so a 13-byte IHDR at offset 8 puts the next chunk at
    // 33. The 64-bit sum keeps a huge length from wrapping past the check.
    if (at + 12 + std::uint64_t{length} > bytes.size()) throw std::runtime_error("PNG chunk past the end");
    const std::string type(bytes.begin() + at + 4, bytes.begin() + at + 8);
    const auto data = bytes.begin() + at + 8;
    // The CRC covers the type and the data, but not the length before them.
    const auto crc = crc32(0, bytes.data() + at + 4, length + 4);
    if (crc != ReadBigEndian32(bytes, at + 8 + length)) throw std::runtime_error("PNG chunk " + type + " damaged");
    if (type == "IHDR") {
      const Bytes header(data, data + length);
      image.width = static_cast<int>(ReadBigEndian32(header, 0));
      image.height = static_cast<int>(ReadBigEndian32(header, 4));
      // The length is tested first, so header[8] to header[12] are read only when all 13 bytes
      // exist.
      if (length != 13 || header[8] != 8 || header[9] != 6 || header[12] != 0) {
        throw std::runtime_error("PNG is not 8-bit RGBA without interlacing");
      }
    } else if (type == "IDAT") {
      // One zlib stream may be split across several IDAT chunks at any byte, so it is inflated
      // only after the loop.
      compressed.insert(compressed.end(), data, data + length);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }

  const std::size_t rowBytes = 1 + std::size_t(image.width) * 4;
  Bytes raw(rowBytes * std::size_t(image.height));
  uLongf rawSize = raw.size();
  // A stream that is too short can still return Z_OK, with a smaller rawSize, hence the second
  // check.
  if (uncompress(raw.data(), &rawSize, compressed.data(), compressed.size()) != Z_OK || rawSize != raw.size()) {
    throw std::runtime_error("PNG pixel data does not inflate to its size");
  }
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = raw.data() + std::size_t(y) * rowBytes;
    if (row[0] != 0) throw std::runtime_error("PNG row filter " + std::to_string(row[0]) + " not read here");
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* rgba = row + 1 + std::size_t(x) * 4;
      // R G B A bytes 11 22 33 44 become 0x44112233.
      image.pixels.push_back(std::uint32_t{rgba[3]} << 24 | std::uint32_t{rgba[0]} << 16 | std::uint32_t{rgba[1]} << 8 |
                             rgba[2]);
    }
  }
  return image;
}

}  // namespace icon_test
