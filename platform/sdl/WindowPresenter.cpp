#include "sdl/WindowPresenter.h"

#include <string_view>

#include "sdl/FramebufferPresenter.h"
#include "sdl/RendererPresenter.h"

namespace sdl {

std::unique_ptr<WindowPresenter> CreatePresenter(SDL_Window* window) {
  // SDL 2's Wayland driver has no software framebuffer: a window surface there would be a GL texture
  // in window units, stretched to the output's scale.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string_view(driver) == "wayland") return std::make_unique<RendererPresenter>(window);
  return std::make_unique<FramebufferPresenter>(window);
}

}  // namespace sdl
