#pragma once
// A window shown through SDL's renderer, for a video driver without a software framebuffer (Wayland):
// the form is painted in software on a surface at the window's pixel size (the output's scale times its
// size in window units), the areas painted go into a streaming texture of that size, and the texture is
// copied pixel for pixel to the window, so that every edge falls on a device pixel.

#include "sdl/WindowPresenter.h"

namespace sdl {

class RendererPresenter final : public WindowPresenter {
 public:
  // Throws Exception, saying why, when SDL has no renderer for the window.
  explicit RendererPresenter(SDL_Window* window);
  ~RendererPresenter() override;
  RendererPresenter(const RendererPresenter&) = delete;
  RendererPresenter& operator=(const RendererPresenter&) = delete;

  int PixelRatio() const override;
  // At the window's pixel size; a new size starts blank.
  SDL_Surface* Canvas() override;
  void Present(const std::vector<TRect>& areas) override;
  void ShowAgain() override;

 private:
  void Fit(int width, int height);

  SDL_Window* window_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Surface* canvas_ = nullptr;
};

}  // namespace sdl
