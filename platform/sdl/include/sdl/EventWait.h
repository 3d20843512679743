#pragma once
// How the event loop sleeps: until the display has input for the program, or until a deadline.
//
// On X11 the loop waits on the display's connection itself and takes the events with SDL_PollEvent.
// Inside SDL_WaitEvent, every event that SDL queues while the loop waits (even one it queues itself
// for an X event it reads during that wait, such as the window manager's close) makes it send an X
// event to the loop's window, over a second connection, to wake the loop. When the window is
// destroyed right after such a wake-up, the server may carry out the destruction first; the
// BadWindow the wake-up then earns is read when SDL closes that connection, with Xlib's default
// handler back in place, and ends the program with status 1. Waiting outside SDL, the program sends
// no wake-up at all. Other drivers wake their loop without addressing a window, so there SDL's own
// wait serves.
//
// SDL turns SIGINT and SIGTERM into a quit event only as it takes events: one that came after the loop
// last took them would wait for the display's next event. So while the loop waits on the connection
// itself, the signals wake that wait through a descriptor of their own.

#include <SDL.h>

#include <chrono>
#include <optional>

#include "posix/SignalWake.h"

namespace sdl {

class EventWait {
 public:
  // Returns once there are events to take (queued by SDL, or waiting on the display's connection), a
  // signal asked the program to quit, or `deadline` passed. `window` is any window of the program: it
  // leads to the display's connection. Throws Exception when the display is lost.
  void Wait(SDL_Window* window, std::optional<std::chrono::steady_clock::time_point> deadline);

  // Whether a signal asked the program to quit since the last call, where SDL does not say so itself.
  bool TakeQuitRequest();

 private:
  std::optional<posix::SignalWake> signals_;
};

}  // namespace sdl
