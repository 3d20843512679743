/* The ground beneath the floor: a bare Xlib window of the board's size, blue with the seven white day
 * panels the probe looks for, that takes the same pointer events and draws nothing for them. What is
 * left of any figure here is the X server's and the process's own cost. */

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <unistd.h>

enum { kWidth = 369, kHeight = 266 };

static const XRectangle kDayPanels[] = {
    {45, 180, 87, 29}, {135, 180, 87, 29}, {225, 180, 87, 29}, {5, 225, 87, 29},
    {95, 225, 87, 29}, {185, 225, 87, 29}, {275, 225, 87, 29},
};

/* A true-colour pixel from 8-bit channels, without a round trip to the server. */
static unsigned long Pixel(const Visual* visual, unsigned red, unsigned green, unsigned blue) {
  const unsigned long masks[3] = {visual->red_mask, visual->green_mask, visual->blue_mask};
  const unsigned channels[3] = {red, green, blue};
  unsigned long pixel = 0;
  for (int i = 0; i < 3; ++i) {
    unsigned long mask = masks[i];
    int shift = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    pixel |= ((unsigned long)channels[i] * mask / 255) << shift;
  }
  return pixel;
}

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "xlib_window: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  if (visual->class != TrueColor) {
    fprintf(stderr, "xlib_window: needs a true-colour screen\n");
    return 1;
  }

  XSetWindowAttributes attributes;
  attributes.background_pixel = Pixel(visual, 0, 0, 255);
  attributes.event_mask = ExposureMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask;
  const int left = (DisplayWidth(display, screen) - kWidth) / 2;
  const int top = (DisplayHeight(display, screen) - kHeight) / 2;
  const Window window = XCreateWindow(display, RootWindow(display, screen), left, top, kWidth, kHeight, 0,
                                      CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask,
                                      &attributes);
  XStoreName(display, window, "Xlib window");
  const long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  (const unsigned char*)&pid, 1);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);

  const GC gc = XCreateGC(display, window, 0, NULL);
  XSetForeground(display, gc, Pixel(visual, 255, 255, 255));
  XMapWindow(display, window);

  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      XFillRectangles(display, window, gc, (XRectangle*)kDayPanels, sizeof kDayPanels / sizeof kDayPanels[0]);
      XFlush(display);
    } else if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == deleteWindow) {
      break;
    }
  }
  XFreeGC(display, gc);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return 0;
}
