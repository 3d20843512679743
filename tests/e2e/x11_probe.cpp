// Does for the end-to-end tests what xdotool does not:
//   x11_probe cursor          prints "<serial> <width>x<height>" of the pointer's current cursor image
//   x11_probe close <window>  asks the window to close, as a window manager's close box does
//   x11_probe cover <x> <y> <width> <height> <milliseconds>
//                             lays another client's window, green, over that part of the screen for that
//                             long, then takes it away
//   x11_probe hold <x> <y>    moves the pointer there and then holds the server (no other client's request
//                             is carried out) until a line or the end comes on standard input; says "held"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

int PrintCursor(Display* display) {
  int eventBase = 0, errorBase = 0;
  if (!XFixesQueryExtension(display, &eventBase, &errorBase)) {
    std::fprintf(stderr, "the X server has no XFIXES\n");
    return 1;
  }
  XFixesCursorImage* cursor = XFixesGetCursorImage(display);
  if (!cursor) return 1;
  std::printf("%lu %ux%u\n", cursor->cursor_serial, cursor->width, cursor->height);
  XFree(cursor);
  return 0;
}

int RequestClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  return 0;
}

int Cover(Display* display, char** place) {
  const int x = std::atoi(place[0]), y = std::atoi(place[1]);
  const unsigned width = std::strtoul(place[2], nullptr, 10), height = std::strtoul(place[3], nullptr, 10);
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  // Placed where asked, over everything, with no window manager to move it.
  attributes.override_redirect = True;
  attributes.background_pixel = 0x00ff00;
  attributes.event_mask = ExposureMask;
  const Window cover = XCreateWindow(display, RootWindow(display, screen), x, y, width, height, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask,
                                     &attributes);
  XMapRaised(display, cover);
  XEvent event;
  do XNextEvent(display, &event);
  while (event.type != Expose);
  std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(place[4])));
  XDestroyWindow(display, cover);
  XSync(display, False);
  return 0;
}

// The program that the move wakes takes its events, handles them and paints; the first request it needs
// an answer to then waits for the server, as long as the server is held.
int Hold(Display* display, char** place) {
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, std::atoi(place[0]), std::atoi(place[1]));
  XGrabServer(display);
  XSync(display, False);
  std::puts("held");
  std::fflush(stdout);
  std::getchar();
  XUngrabServer(display);
  XSync(display, False);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool cursor = argc == 2 && std::strcmp(argv[1], "cursor") == 0;
  const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
  const bool cover = argc == 7 && std::strcmp(argv[1], "cover") == 0;
  const bool hold = argc == 4 && std::strcmp(argv[1], "hold") == 0;
  if (!cursor && !close && !cover && !hold) {
    std::fprintf(stderr,
                 "usage: %s cursor | close <window> | cover <x> <y> <width> <height> <milliseconds> | hold <x> <y>\n",
                 argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  const int status = cursor ? PrintCursor(display)
                     : close ? RequestClose(display, std::strtoul(argv[2], nullptr, 0))
                     : cover ? Cover(display, argv + 2)
                             : Hold(display, argv + 2);
  XCloseDisplay(display);
  return status;
}
