#include "sdl/EventWait.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <cerrno>
#include <cstring>
#include <iterator>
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

void EventWait::Wait(SDL_Window* window, std::optional<std::chrono::steady_clock::time_point> deadline) {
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
  if (!signals_) {
    signals_.emplace();
    // A signal that came before SDL gave the signals up is SDL's to report, as it takes events.
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  }
  // Xlib may already hold events it read while answering other requests (a paint's round trip, say):
  // those are no longer on the connection for poll to see.
  if (XEventsQueued(display, QueuedAfterFlush) > 0) return;
  pollfd inputs[] = {{ConnectionNumber(display), POLLIN, 0}, {signals_->Fd(), POLLIN, 0}};
  if (poll(inputs, std::size(inputs), posix::PollTimeoutMs(deadline)) < 0 && errno != EINTR) {
    LostTheDisplay(std::strerror(errno));
  }
}

bool EventWait::TakeQuitRequest() { return signals_ && signals_->TakeQuitRequest(); }

}  // namespace sdl
