#pragma once
// One picture of a window's in memory shared with the compositor (wl_shm), painted through an SDL surface
// over that memory. Once attached to the window's surface it is the compositor's until it releases it.

#include <SDL.h>
#include <wayland-client.h>

#include <vector>

#include "vcl/Types.h"

namespace wayland {

class ShmBuffer {
 public:
  // Throws Exception, saying why, when the memory or the buffer cannot be had.
  ShmBuffer(wl_shm* shm, int width, int height);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  SDL_Surface* Surface() const { return surface_; }
  wl_buffer* Buffer() const { return buffer_; }
  // Whether the compositor holds it: from its attachment until wl_buffer.release.
  bool Busy() const { return busy_; }
  void Attached() { busy_ = true; }

  // The areas painted on another buffer since this one was last brought up to date, in pixels.
  std::vector<TRect>& Stale() { return stale_; }
  // Copies the stale areas from the buffer that holds the latest picture, and forgets them.
  void CatchUpWith(const ShmBuffer& latest);

 private:
  static void Released(void* self, wl_buffer* buffer);

  void* memory_ = nullptr;
  std::size_t size_ = 0;
  wl_buffer* buffer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  bool busy_ = false;
  std::vector<TRect> stale_;
};

}  // namespace wayland
