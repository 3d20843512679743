#pragma once
// A window painted in software on its own surface, which SDL shows through the driver's framebuffer
// (on X11 a shared-memory image): no GL context, which would cost far more to start than a small board
// could ever save.

#include "sdl/WindowPresenter.h"

namespace sdl {

class FramebufferPresenter final : public WindowPresenter {
 public:
  // Throws Exception, saying why, when the window has no surface to paint on.
  explicit FramebufferPresenter(SDL_Window* window);

  int PixelRatio() const override { return 1; }
  SDL_Surface* Canvas() override;
  void Present(const std::vector<TRect>& areas) override;

 private:
  SDL_Window* window_;
};

}  // namespace sdl
