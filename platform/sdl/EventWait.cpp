#include "sdl/EventWait.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "posix/PollTimeout.h"
#include "sdl/SdlError.h"
#include "vcl/SysUtils.h"

namespace sdl {

namespace {

Display* X11DisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

[[noreturn]] void LostTheDisplay(const std::string& why) { throw Exception("Lost the display: " + why); }

}  // namespace

void WaitForEvents(SDL_Window* window, std::optional<std::chrono::steady_clock::time_point> deadline) {
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  Display* display = X11DisplayOf(window);
  if (!display) {
    const int timeout = posix::PollTimeoutMs(deadline);
    SDL_ClearError();
    if (SDL_WaitEventTimeout(nullptr, timeout) == 0 && timeout < 0) {
      LostTheDisplay(SdlReason("SDL's wait for the display's events ended without an event"));
    }
    return;
  }
  // Xlib may already hold events it read while answering other requests (a paint's round trip, say):
  // those are no longer on the connection for poll to see.
  if (XEventsQueued(display, QueuedAfterFlush) > 0) return;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  // A signal interrupts the wait: SDL turns SIGINT and SIGTERM into a quit event as the loop takes events.
  if (poll(&connection, 1, posix::PollTimeoutMs(deadline)) < 0 && errno != EINTR) LostTheDisplay(std::strerror(errno));
}

}  // namespace sdl
