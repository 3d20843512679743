/*
 * Keeps one window picture in memory that the compositor and SDL both reach: an anonymous file is
 * mapped, wrapped in a wl_buffer and covered by an SDL surface, so what is painted needs no
 * further copy. Areas that changed in another buffer gather in stale_, and CatchUpWith fetches
 * them before the next paint. The compositor's release event clears busy_.
 */
#include "wayland/ShmBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "sdl/SdlError.h"
#include "vcl/SysUtils.h"
#include "wayland/WaylandError.h"

namespace wayland {

namespace {

constexpr int kBytesPerPixel = 4;

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

}  // namespace

ShmBuffer::ShmBuffer(wl_shm* shm, int width, int height) {
  const int stride = width * kBytesPerPixel;
  // Widened before the multiplication, so the product is not computed in int: 300 x 200 pixels
  // have a stride of 1200 and take 240000 bytes.
  size_ = static_cast<std::size_t>(stride) * height;
  const auto fail = [&](const std::string& whatWasTried) {
    throw Exception("Cannot make a picture of " + SizeText(width, height) + " pixels for the window: " +
                    SystemReason(errno, whatWasTried));
  };
  errno = 0;
  const int file = memfd_create("kordevan-window", MFD_CLOEXEC);
  if (file < 0) fail("memfd_create gave no memory to share");
  if (ftruncate(file, static_cast<off_t>(size_)) != 0) {
    close(file);
    fail("the shared memory could not be sized");
  }
  memory_ = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
  if (memory_ == MAP_FAILED) {
    memory_ = nullptr;
    close(file);
    fail("the shared memory could not be mapped");
  }
  errno = 0;
  wl_shm_pool* pool = wl_shm_create_pool(shm, file, static_cast<int>(size_));
  // The mapping and the pool each keep the memory alive, so the descriptor is no longer needed,
  // whether or not the pool was made.
  close(file);
  buffer_ = pool ? wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888) : nullptr;
  if (pool) wl_shm_pool_destroy(pool);
  if (!buffer_) {
    munmap(memory_, size_);
    fail("libwayland made no wl_shm buffer");
  }
  static const wl_buffer_listener listener{.release = Released};
  wl_buffer_add_listener(buffer_, &listener, this);
  SDL_ClearError();
  surface_ = SDL_CreateRGBSurfaceWithFormatFrom(memory_, width, height, 32, stride, SDL_PIXELFORMAT_XRGB8888);
  if (!surface_) {
    wl_buffer_destroy(buffer_);
    munmap(memory_, size_);
    throw Exception("Cannot paint a picture of " + SizeText(width, height) + " pixels: " +
                    sdl::SdlReason("SDL made no surface over its memory"));
  }
  // Nothing of it has been painted yet.
  stale_.push_back({0, 0, width, height});
}

ShmBuffer::~ShmBuffer() {
  SDL_FreeSurface(surface_);
  wl_buffer_destroy(buffer_);
  munmap(memory_, size_);
}

void ShmBuffer::Released(void* self, wl_buffer* /*buffer*/) { static_cast<ShmBuffer*>(self)->busy_ = false; }

void ShmBuffer::CatchUpWith(const ShmBuffer& latest) {
  // A text's clip may still be set on it.
  SDL_SetClipRect(surface_, nullptr);
  // The same rectangle serves as source and target, so both buffers must have the same size.
  for (const TRect& area : stale_) {
    SDL_Rect rect{area.Left, area.Top, area.Width(), area.Height()};
    SDL_BlitSurface(latest.surface_, &rect, surface_, &rect);
  }
  stale_.clear();
}

}  // namespace wayland
