#include "sdl/DisplayScale.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cstdlib>
#include <string>


namespace sdl {

namespace {

// The largest scale honoured: beyond it the window would not fit any screen.
constexpr double MaximumScale = 4.0;
// How much of the resources is read, in 32-bit words: far more than any desktop writes.
constexpr long kMostResourceWords = 1 << 20;

// The X resources as they are now: desktop settings write them into the root window's RESOURCE_MANAGER
// property while programs run (Xlib's own copy is the one it read when it connected).
std::string ResourcesOf(Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long length = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  std::string resources;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, 0, kMostResourceWords, False,
                         XA_STRING, &type, &format, &length, &left, &data) == Success &&
      data && format == 8) {
    resources.assign(reinterpret_cast<const char*>(data), length);
  }
  if (data) XFree(data);
  return resources;
}

double ResolutionOf(Display* display) {
  const std::string resources = ResourcesOf(display);
  if (resources.empty()) return 0;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources.c_str());
  if (!database) return 0;
  char* type = nullptr;
  XrmValue value{};
  double dpi = 0;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    dpi = std::strtod(value.addr, nullptr);
  }
  XrmDestroyDatabase(database);
  return dpi;
}

}  // namespace

bool IsDisplayScaleChange(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& xevent = event.syswm.msg->msg.x11.event;
  return xevent.type == PropertyNotify && xevent.xproperty.atom == XA_RESOURCE_MANAGER &&
         xevent.xproperty.window == DefaultRootWindow(xevent.xproperty.display);
}

namespace {

int SDLCALL KeepOnlyScaleChanges(void*, SDL_Event* event) {
  return event->type != SDL_SYSWMEVENT || IsDisplayScaleChange(*event);
}

}  // namespace

void WatchDisplayScale(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window root = DefaultRootWindow(display);
  // SDL may listen to the root window too: its events are kept.
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, root, &attributes);
  XSelectInput(display, root, attributes.your_event_mask | PropertyChangeMask);
  SDL_SetEventFilter(KeepOnlyScaleChanges, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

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
