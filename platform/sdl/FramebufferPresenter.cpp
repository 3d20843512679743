/*
 * Draws straight into the window's own software surface and pushes the changed areas to the
 * screen. Canvas asks SDL for the surface on each call, because a resize makes the old one
 * invalid. The constructor calls it once, so a window that cannot have one fails at creation.
 */
#include "sdl/FramebufferPresenter.h"

#include <string>

#include "sdl/SdlError.h"
#include "vcl/SysUtils.h"

namespace sdl {

FramebufferPresenter::FramebufferPresenter(SDL_Window* window) : window_(window) { Canvas(); }

SDL_Surface* FramebufferPresenter::Canvas() const {
  SDL_ClearError();
  if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) return surface;
  const char* driver = SDL_GetCurrentVideoDriver();
  throw Exception("Cannot draw in the window: " +
                  SdlReason(std::string("SDL's ") + (driver ? driver : "") +
                            " video driver gave no software surface for it"));
}

void FramebufferPresenter::Present(const std::vector<TRect>& areas) {
  std::vector<SDL_Rect> updated;
  for (const TRect& area : areas) updated.push_back({area.Left, area.Top, area.Width(), area.Height()});
  SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
}

}  // namespace sdl
