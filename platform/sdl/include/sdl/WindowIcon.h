#pragma once
// The window's icon, taken from an icon (.ico) file held in memory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

struct SDL_Surface;
struct SDL_Window;

namespace sdl {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const;
};
using IconSurface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The largest image of an icon (.ico) file held in memory, as a 32-bit ARGB surface with its own
// pixels; null when the bytes hold no readable image.
IconSurface CreateIconSurface(std::span<const std::uint8_t> icoBytes);

// Gives the window the largest image of an icon file held in memory. Bytes that hold no readable
// image leave the window's icon as it was.
void SetWindowIcon(SDL_Window* window, const void* icoBytes, std::size_t size);

}  // namespace sdl
