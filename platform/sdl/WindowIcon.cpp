/*
 * Turns an icon file in memory into an SDL surface and hands it to a window. SetWindowIcon goes
 * through CreateIconSurface, which decodes the images, picks one by area and copies it row by row;
 * a null surface on the way ends the work with the window untouched.
 */
#include "sdl/WindowIcon.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "sdl/IconDecoder.h"

namespace sdl {

void SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

IconSurface CreateIconSurface(std::span<const std::uint8_t> icoBytes) {
  const auto images = DecodeIcon(icoBytes);
  if (images.empty()) {
    return nullptr;
  }
  // Window managers scale the icon down for title bars and task switchers; the largest image keeps
  // it sharp wherever it is shown large.
  const auto largest = std::max_element(images.begin(), images.end(), [](const IconImage& a, const IconImage& b) {
    return a.width * a.height < b.width * b.height;
  });
  IconSurface surface(SDL_CreateRGBSurfaceWithFormat(0, largest->width, largest->height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    return nullptr;
  }
  const std::size_t rowBytes = std::size_t(largest->width) * sizeof(std::uint32_t);
  auto* destination = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = 0; y < largest->height; ++y) {
    // Rows are copied one at a time because SDL may pad them: the pitch can exceed width times 4
    // bytes, while the source rows follow each other without gaps.
    std::memcpy(destination + std::size_t(y) * std::size_t(surface->pitch),
                largest->pixels.data() + std::size_t(y) * std::size_t(largest->width), rowBytes);
  }
  return surface;
}

void SetWindowIcon(SDL_Window* window, const void* icoBytes, std::size_t size) {
  if (window == nullptr || icoBytes == nullptr) {
    return;
  }
  const auto surface = CreateIconSurface({static_cast<const std::uint8_t*>(icoBytes), size});
  if (surface) {
    SDL_SetWindowIcon(window, surface.get());
  }
}

}  // namespace sdl
