#pragma once
// Reads the PNGs that scripts/make_icon.py writes, to hold the icon's images against them.

#include <filesystem>

#include "sdl/IconDecoder.h"

namespace icon_test {

// An 8-bit RGBA, non-interlaced PNG with unfiltered rows, as ARGB pixels top-down. Throws
// std::runtime_error for anything else, so that a test sees a file it cannot judge as a failure.
sdl::IconImage ReadPng(const std::filesystem::path& path);

}  // namespace icon_test
