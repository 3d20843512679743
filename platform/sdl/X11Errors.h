#pragma once
// X errors that are a race of SDL's, not a fault: SDL wakes the event loop from other threads (the
// sound's idle timer, say) by sending an event to the window the loop waits on, over a connection of
// its own. One that reaches the server just after the window was closed fails with BadWindow, and
// Xlib's default handler would end the program for it.

namespace sdl {

// Lets those failed wake-ups pass; every other X error goes to the handler that was there before.
void IgnoreWakeupsOfClosedWindows();

}  // namespace sdl
