#pragma once
// Reads the images of Windows icon (.ico) files, such as the executable's embedded MAINICON.

#include <cstdint>
#include <span>
#include <vector>

namespace sdl {

// One picture of an icon file.
struct IconImage {
  int width = 0;
  int height = 0;
  // Row by row from the top, one 0xAARRGGBB value per pixel, alpha not premultiplied.
  std::vector<std::uint32_t> pixels;
};

// Reads the images of a Windows icon (.ico) file held in memory, in the order of its directory.
// Images of 32 bits per pixel stored as bitmaps are read; entries of other depths and PNG-compressed
// entries are passed over. Every size and offset is checked against the given bytes: a file that is
// malformed anywhere yields no images at all.
std::vector<IconImage> DecodeIcon(std::span<const std::uint8_t> bytes);

}  // namespace sdl
