#pragma once
// How a window's pixels reach the screen. Where the video driver gives a software framebuffer (X11, and
// SDL's offscreen driver) the form is painted on the window's own surface; where it gives none (SDL's
// Wayland driver) it is painted on a surface of the program's at the window's pixel size and shown
// through SDL's renderer.

#include <SDL.h>

#include <memory>
#include <vector>

#include "vcl/Types.h"

namespace sdl {

class WindowPresenter {
 public:
  virtual ~WindowPresenter() = default;
  // The window's pixels per SDL window unit: the output's scale on Wayland, where window sizes are in
  // units of the compositor's; 1 where a unit is a pixel.
  virtual int PixelRatio() const = 0;
  // The surface to paint on, at the window's pixel size; throws Exception, saying why, when there is none.
  virtual SDL_Surface* Canvas() = 0;
  // Shows the areas painted on the canvas, in pixels.
  virtual void Present(const std::vector<TRect>& areas) = 0;
  // Shows the window's picture again as it is, for what the system draws with it: on Wayland libdecor's
  // title bar and frame are subsurfaces of the window, shown only when the window itself is next shown.
  virtual void ShowAgain() {}
};

// The presenter the window's video driver calls for; throws Exception, saying why, when it cannot show it.
std::unique_ptr<WindowPresenter> CreatePresenter(SDL_Window* window);

}  // namespace sdl
