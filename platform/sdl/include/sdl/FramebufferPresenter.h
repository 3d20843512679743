#pragma once
// A window painted in software on its own surface, which SDL shows through the driver's framebuffer
// (on X11 a shared-memory image): no GL context, which would cost far more to start than a small board
// could ever save.

#include <SDL.h>

#include <vector>

#include "vcl/Types.h"

namespace sdl {

class FramebufferPresenter {
 public:
  // Throws Exception, saying why, when the window has no surface to paint on.
  explicit FramebufferPresenter(SDL_Window* window);

  // The window's surface; throws Exception, saying why, when there is none.
  SDL_Surface* Canvas() const;
  // Shows the areas painted on the canvas, in pixels.
  void Present(const std::vector<TRect>& areas);

 private:
  SDL_Window* window_;
};

}  // namespace sdl
