/*
 * Turns the desktop's font resolution into a drawing scale. The window leads to its X connection,
 * the connection to the resource string, and the number found there is divided by the design's
 * resolution and clamped. Under a video driver other than X11 the result is a default DeviceScale.
 */
#include "sdl/DisplayScale.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cstdlib>


namespace sdl {

namespace {

// The largest scale honoured: beyond it the window would not fit any screen.
constexpr double MaximumScale = 4.0;

double ResolutionOf(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (!resources) return 0;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (!database) return 0;
  char* type = nullptr;
  XrmValue value{};
  double dpi = 0;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    dpi = std::strtod(value.addr, nullptr);
  }
  // The value points into the database, so the number is parsed before this frees it.
  XrmDestroyDatabase(database);
  return dpi;
}

}  // namespace

vcl::DeviceScale DisplayScaleOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return vcl::DeviceScale();
  const double dpi = ResolutionOf(info.info.x11.display);
  // A resolution that is missing or not a number arrives as 0 and is raised to 1. With 96 pixels
  // per inch, 144 gives 1.5, and 480 would give 5 but is held to 4.
  return vcl::DeviceScale::FromFactor(std::clamp(dpi / TFont::PixelsPerInch, 1.0, MaximumScale));
}

}  // namespace sdl
