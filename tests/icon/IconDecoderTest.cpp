// The icon decoder on small hand-made files: what it reads, what it passes over, what it refuses.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "IconFileBuilder.h"
#include "sdl/IconDecoder.h"

namespace {

using icon_test::Bitmap32;
using icon_test::Bytes;
using icon_test::IconFile;
using icon_test::Put16;
using icon_test::Put32;
using sdl::DecodeIcon;

// Three by two, with opaque, partly transparent and fully transparent pixels; listed top-down.
const std::vector<std::uint32_t> kPixels = {0xFF112233, 0x80445566, 0x00000000, 0xFFAABBCC, 0x7F000000, 0xFF00FF00};

// The smallest useful file: header, one directory entry, then a bitmap of a 40-byte header, 3 * 2
// * 4 = 24 colour bytes and two mask rows of 4 bytes each. The malformed cases each start from a
// fresh copy of it.
Bytes OneImageFile() { return IconFile({{3, 2, 32, Bitmap32(3, 2, kPixels)}}); }

// Where the fields of OneImageFile() lie.
constexpr std::size_t kEntryBitCount = 6 + 6;
constexpr std::size_t kEntrySize = 6 + 8;
constexpr std::size_t kEntryOffset = 6 + 12;
// Image data follows the only directory entry directly, at byte 22. With a second entry in the
// file this offset would no longer hold.
constexpr std::size_t kImage = 6 + 16;

// Keeps the decoder's order, so comparing the result checks the sequence of images as well as
// their sizes.
std::vector<std::pair<int, int>> Sizes(const std::vector<sdl::IconImage>& images) {
  std::vector<std::pair<int, int>> sizes;
  for (const auto& image : images) sizes.emplace_back(image.width, image.height);
  return sizes;
}

TEST(IconDecoder, ReadsBottomUpRowsAsTopDownArgb) {
  const auto images = DecodeIcon(OneImageFile());
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].width, 3);
  EXPECT_EQ(images[0].height, 2);
  // No two pixels are equal, so a flipped or mirrored image fails. Partly transparent pixels must
  // keep their colour as stored: 0x80445566 comes back unscaled by its alpha.
  EXPECT_EQ(images[0].pixels, kPixels);
}

TEST(IconDecoder, ImageWithoutAlphaIsShapedByItsMask) {
  // Wider than one mask byte, so that bits of the second byte and the row padding count too.
  constexpr int kWidth = 10, kHeight = 2;
  std::vector<std::uint32_t> colours;
  std::vector<bool> transparent;
  std::vector<std::uint32_t> expected;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The factor runs from 1 to 20, so the last colour is 0x14283C. Nothing carries into the top
      // byte, and alpha stays 0 in every pixel, which is what makes the mask decide the shape.
      const std::uint32_t rgb = 0x010203u * static_cast<std::uint32_t>(10 * y + x + 1);
      // The pattern shifts between rows: columns 0, 3, 6 and 9 are clear in the first, 2, 5 and 8
      // in the second. Columns 8 and 9 lie in the second mask byte, and the differing rows expose
      // a wrong row order or stride.
      const bool clear = (x + y) % 3 == 0;
      colours.push_back(rgb);
      transparent.push_back(clear);
      // A masked pixel loses its colour too and becomes plain 0; the others become fully opaque.
      expected.push_back(clear ? 0 : 0xFF000000u | rgb);
    }
  }
  const auto images = DecodeIcon(IconFile({{kWidth, kHeight, 32, Bitmap32(kWidth, kHeight, colours, transparent)}}));
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].pixels, expected);
}

TEST(IconDecoder, ReadsThe32BitBitmapsAndPassesOverOtherEntries) {
  const std::vector<std::uint32_t> red(4, 0xFFFF0000);
  // Just the PNG signature and the length of its first chunk. These 12 bytes are shorter than a
  // bitmap header, so the entry has to be recognised as PNG before it is judged as a bitmap, or
  // the file would be refused.
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  Bytes bitmap24 = Bitmap32(2, 2, red);
  // Offset 14 of the bitmap header is its bit count. The directory entry below says 24 as well,
  // because a disagreement between the two makes the file malformed instead of merely passed over.
  Put16(bitmap24, 14, 24);
  struct Case {
    const char* name;
    std::vector<icon_test::Entry> entries;
    std::vector<std::pair<int, int>> sizes;
  };
  const Case cases[] = {
      {"images in the directory's order",
       {{2, 2, 32, Bitmap32(2, 2, red)}, {3, 2, 32, Bitmap32(3, 2, kPixels)}},
       {{2, 2}, {3, 2}}},
      {"a PNG entry is passed over", {{16, 16, 32, png}, {3, 2, 32, Bitmap32(3, 2, kPixels)}}, {{3, 2}}},
      {"a 24-bit entry is passed over", {{2, 2, 24, bitmap24}, {3, 2, 32, Bitmap32(3, 2, kPixels)}}, {{3, 2}}},
      {"a directory bit count of 0 leaves it to the bitmap", {{3, 2, 0, Bitmap32(3, 2, kPixels)}}, {{3, 2}}},
      {"a side of 256 is written as 0",
       {{256, 256, 32, Bitmap32(256, 256, std::vector<std::uint32_t>(256 * 256, 0xFF0000FF))}},
       {{256, 256}}},
      {"no entries at all", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Sizes(DecodeIcon(IconFile(c.entries))), c.sizes);
  }
}

// Every case is a vector of exactly the file's length, so that a read past the end is a read past the
// allocation, which AddressSanitizer reports.
TEST(IconDecoder, MalformedFilesGiveNoImages) {
  ASSERT_EQ(DecodeIcon(OneImageFile()).size(), 1u) << "the cases below must break a file that is otherwise read";

  const auto edited = [](std::function<void(Bytes&)> edit) {
    Bytes bytes = OneImageFile();
    edit(bytes);
    return bytes;
  };
  // Leaves the directory untouched, so any cut into the image also makes the entry reach past the
  // end of the file. Cases aimed at the bitmap's own lengths need imageCutTo instead.
  const auto cutTo = [](std::size_t length) {
    Bytes bytes = OneImageFile();
    bytes.resize(length);
    return bytes;
  };
  // An image cut short at the end of the file, with an entry size that agrees with what is left.
  const auto imageCutTo = [&](std::size_t imageLength) {
    // For 39 the file is 22 + 39 = 61 bytes and the entry claims 39, so the entry fits and only
    // the bitmap's own length can be at fault.
    Bytes bytes = cutTo(kImage + imageLength);
    Put32(bytes, kEntrySize, static_cast<std::uint32_t>(imageLength));
    return bytes;
  };
  const std::size_t imageLength = OneImageFile().size() - kImage;

  // Each case breaks one thing. The bitmap header stores twice the height, for colour and mask
  // rows together, so this image holds 4 there and both 2 and -4 are wrong. A palette count of 1
  // adds 4 bytes before the rows, which then no longer fit.
  const std::pair<const char*, Bytes> cases[] = {
      {"no bytes", Bytes{}},
      {"directory cut short", cutTo(5)},
      {"entry cut short", cutTo(kImage - 1)},
      {"more entries than the file holds", edited([](Bytes& b) { Put16(b, 4, 100); })},
      {"reserved field set", edited([](Bytes& b) { Put16(b, 0, 1); })},
      {"a cursor, not an icon", edited([](Bytes& b) { Put16(b, 2, 2); })},
      {"entry offset at the end", edited([](Bytes& b) { Put32(b, kEntryOffset, std::uint32_t(b.size())); })},
      {"entry size past the end", edited([&](Bytes& b) { Put32(b, kEntrySize, std::uint32_t(imageLength + 1)); })},
      {"entry offset plus size beyond 32 bits", edited([](Bytes& b) {
         // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which would look like an end inside the
         // file. The bounds check has to hold without that wrap.
         Put32(b, kEntryOffset, 0xFFFFFFF0);
         Put32(b, kEntrySize, 0x20);
       })},
      {"image shorter than a bitmap header", imageCutTo(39)},
      {"colour rows cut short", imageCutTo(40 + 3 * 2 * 4 - 1)},
      {"mask rows cut short", imageCutTo(imageLength - 1)},
      {"bitmap header size under 40", edited([](Bytes& b) { Put32(b, kImage, 12); })},
      {"bitmap header size past the end", edited([](Bytes& b) { Put32(b, kImage, 0xFFFFFFFF); })},
      {"width differs from the directory's", edited([](Bytes& b) { Put32(b, kImage + 4, 4); })},
      {"height not twice the directory's", edited([](Bytes& b) { Put32(b, kImage + 8, 2); })},
      {"height negative", edited([](Bytes& b) { Put32(b, kImage + 8, std::uint32_t(-4)); })},
      {"bit count differs from the directory's", edited([](Bytes& b) { Put16(b, kImage + 14, 24); })},
      {"directory bit count differs from the bitmap's", edited([](Bytes& b) { Put16(b, kEntryBitCount, 8); })},
      {"no colour planes", edited([](Bytes& b) { Put16(b, kImage + 12, 0); })},
      {"compressed rows", edited([](Bytes& b) { Put32(b, kImage + 16, 3); })},
      {"palette pushing the rows past the end", edited([](Bytes& b) { Put32(b, kImage + 32, 1); })},
      {"palette size beyond 32 bits", edited([](Bytes& b) { Put32(b, kImage + 32, 0xFFFFFFFF); })},
      {"a good image, then a broken one",
       [] {
         Bytes bytes = IconFile({{3, 2, 32, Bitmap32(3, 2, kPixels)}, {3, 2, 32, Bitmap32(3, 2, kPixels)}});
         // Moves the second entry's offset to the end of the file and leaves the first image
         // intact. One broken entry discards the good image too, unlike an entry of another
         // format, which is skipped.
         Put32(bytes, 6 + 16 + 12, std::uint32_t(bytes.size()));
         return bytes;
       }()},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(DecodeIcon(bytes).empty());
  }
}

}  // namespace
