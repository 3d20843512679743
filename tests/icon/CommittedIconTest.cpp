// The committed application icon: the MAINICON file holds the four images the script drew, and the
// window icon is made from the largest of them.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "IconFileBuilder.h"
#include "PngReader.h"
#include "sdl/IconDecoder.h"
#include "sdl/WindowIcon.h"

namespace {

const std::filesystem::path kIconDir = KORDEVAN_ICON_DIR;

// Binary mode and stream-buffer iterators keep each byte as stored, with no whitespace skipped. A
// file that cannot be opened yields an empty vector rather than an error, which the size assertion
// in the first test turns into a failure.
icon_test::Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

sdl::IconImage Png(int side) { return icon_test::ReadPng(kIconDir / ("kordevan-" + std::to_string(side) + ".png")); }

TEST(CommittedIcon, HoldsFourImagesOf32BitsLargestFirst) {
  const auto bytes = ReadFile(kIconDir / "MAINICON.ico");
  // The directory is a 6-byte header and four 16-byte entries, 70 bytes in all. The assertion ends
  // the test before the raw reads below could leave the vector.
  ASSERT_GE(bytes.size(), 6u + 4 * 16);
  ASSERT_EQ(bytes[4] | bytes[5] << 8, 4) << "images in the directory";
  const int sides[] = {128, 48, 32, 16};
  for (int i = 0; i < 4; ++i) {
    // Entry i starts at 6 + 16 * i, so the 32-pixel one is at byte 38. A side is stored in one
    // byte, which is enough for 128.
    const std::uint8_t* entry = bytes.data() + 6 + 16 * i;
    EXPECT_EQ(entry[0], sides[i]);
    EXPECT_EQ(entry[1], sides[i]);
    EXPECT_EQ(entry[6] | entry[7] << 8, 32) << "bits per pixel of the " << sides[i] << "-px image";
  }
  const auto images = sdl::DecodeIcon(bytes);
  ASSERT_EQ(images.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(images[i].width, sides[i]);
    EXPECT_EQ(images[i].height, sides[i]);
  }
}

TEST(CommittedIcon, EachImageIsThePngOfItsSizeWithClearCornersAndASolidCentre) {
  for (const auto& image : sdl::DecodeIcon(ReadFile(kIconDir / "MAINICON.ico"))) {
    SCOPED_TRACE(std::to_string(image.width) + " px");
    const auto png = Png(image.width);
    EXPECT_EQ(png.width, image.width);
    EXPECT_EQ(png.height, image.height);
    EXPECT_EQ(image.pixels, png.pixels);

    // Pixels are rows of 0xAARRGGBB without padding. In the 48-pixel image the centre (24, 24) is
    // element 24 * 48 + 24 = 1176, and the shift leaves its alpha.
    const auto alpha = [&](int x, int y) { return image.pixels[std::size_t(y) * image.width + x] >> 24; };
    const int last = image.width - 1;
    EXPECT_EQ(alpha(0, 0), 0u);
    EXPECT_EQ(alpha(last, 0), 0u);
    EXPECT_EQ(alpha(0, last), 0u);
    EXPECT_EQ(alpha(last, last), 0u);
    EXPECT_EQ(alpha(image.width / 2, image.height / 2), 255u);
    EXPECT_EQ(alpha(image.width / 2, 0), 255u) << "the tile reaches the middle of each edge";
  }
}

TEST(WindowIcon, SurfaceIsTheLargestImage) {
  const auto surface = sdl::CreateIconSurface(ReadFile(kIconDir / "MAINICON.ico"));
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  ASSERT_EQ(surface->format->format, SDL_PIXELFORMAT_ARGB8888);
  const auto png = Png(128);
  ASSERT_EQ(surface->w, png.width);
  ASSERT_EQ(surface->h, png.height);
  for (int y = 0; y < surface->h; ++y) {
    // Pitch counts bytes and may include padding after a row, while the PNG's pixels are packed.
    // Each row is therefore located separately and only its 128 * 4 = 512 pixel bytes are
    // compared.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + std::size_t(y) * surface->pitch;
    ASSERT_EQ(std::memcmp(row, png.pixels.data() + std::size_t(y) * png.width, std::size_t(png.width) * 4), 0)
        << "row " << y;
  }
}

TEST(WindowIcon, UnreadableBytesGiveNoSurface) {
  auto bytes = ReadFile(kIconDir / "MAINICON.ico");
  // One missing byte is enough to refuse the whole file.
  bytes.resize(bytes.size() - 1);
  EXPECT_EQ(sdl::CreateIconSurface(bytes), nullptr);
}

}  // namespace
