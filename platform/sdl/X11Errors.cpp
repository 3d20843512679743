/*
 * Filters errors in Xlib's process-wide handler and passes on those it does not swallow.
 */
#include "sdl/X11Errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace sdl {

namespace {

XErrorHandler previousHandler = nullptr;

int HandleError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void IgnoreWakeupsOfClosedWindows() {
  XErrorHandler previous = XSetErrorHandler(HandleError);
  // A repeated call gets HandleError back from Xlib; storing that would make it call itself
  // without end.
  if (previous != HandleError) previousHandler = previous;
}

}  // namespace sdl
