// Does for the end-to-end tests what xdotool does not:
//   x11_probe cursor          prints "<serial> <width>x<height>" of the pointer's current cursor image
//   x11_probe close <window>  asks the window to close, as a window manager's close box does

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

}  // namespace

int main(int argc, char** argv) {
  const bool cursor = argc == 2 && std::strcmp(argv[1], "cursor") == 0;
  const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
  if (!cursor && !close) {
    std::fprintf(stderr, "usage: %s cursor | close <window>\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  const int status = cursor ? PrintCursor(display) : RequestClose(display, std::strtoul(argv[2], nullptr, 0));
  XCloseDisplay(display);
  return status;
}
