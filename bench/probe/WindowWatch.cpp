/*
 * Finds the benchmarked program's window on an X server, times its first complete frame and asks
 * it to close. The constructor must run before the program starts, since it subscribes to map
 * events on the root. WaitForWindow then picks the window out of those events, and WaitForFrame
 * polls its pixels, using damage events only to wake up early. All methods share one connection
 * and its event queue, so an event read by one is gone for the others.
 */
#include "WindowWatch.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <stdexcept>

#include "Clock.h"

namespace probe {

namespace {

// The size must match exactly; WaitForWindow passes over a mapped window that differs by even one
// pixel.
constexpr int kClientWidth = 369;
constexpr int kClientHeight = 266;

// The board's first frame: the form's blue, and the Monday panel's white inside its bevel.
struct ExpectedPixel {
  // Coordinates count from the window's own top-left corner, and the colour is 0xRRGGBB whatever
  // pixel layout the server uses.
  int x, y;
  unsigned long rgb;
};
constexpr ExpectedPixel kBoardPixels[] = {{2, 2, 0x0000ff}, {50, 185, 0xffffff}};

// The program itself, or a process it started (the program run under strace, say).
bool DescendsFrom(pid_t pid, pid_t ancestor) {
  while (pid > 1) {
    if (pid == ancestor) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name sits in parentheses and may itself hold spaces or parentheses, so the
    // fields are counted from the last one: "812 (a) b) S 640" leaves "S 640", and the parent is
    // 640. A process that has ended gives empty text and so false.
    const auto end = text.rfind(')');
    if (end == std::string::npos) return false;
    std::istringstream fields(text.substr(end + 2));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    pid = parent;
  }
  return false;
}

// A window that goes away between two requests is no fault of the probe's.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Scales one colour channel to 0..255. With a 5-bit red mask 0xf800, shift is 11 and top is 31, so
// a full channel gives 31 * 255 / 31 = 255. An empty mask has to return early, because the loop
// looks for its lowest set bit.
unsigned long Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const unsigned long top = mask >> shift;
  return ((pixel & mask) >> shift) * 255 / top;
}

}  // namespace

WindowWatch::WindowWatch(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
  // Xlib's default handler ends the process on a protocol error. The replacement holds for the
  // whole process, not just this connection.
  XSetErrorHandler(IgnoreErrors);
  int errorBase = 0;
  if (!XDamageQueryExtension(display_, &damageEventBase_, &errorBase)) {
    throw std::runtime_error("the X server has no DAMAGE extension");
  }
  XSelectInput(display_, root_, SubstructureNotifyMask);
  // Makes sure the server has the subscription before the constructor returns, so that a program
  // started next cannot map its window unnoticed.
  XSync(display_, False);
}

bool WindowWatch::WaitReadable(double deadlineMs) const {
  // Events Xlib has already read into its queue no longer make the socket readable, so the queue
  // is looked at before poll. XPending also flushes requests still waiting to be sent.
  if (XPending(display_)) return true;
  const double left = deadlineMs - NowMs();
  if (left <= 0) return false;
  pollfd ready{ConnectionNumber(display_), POLLIN, 0};
  // Rounded up: 0.4 ms left would otherwise become a timeout of 0 and make the caller spin until
  // the deadline.
  return poll(&ready, 1, static_cast<int>(std::ceil(left))) > 0;
}

std::optional<MappedWindow> WindowWatch::WaitForWindow(pid_t pid, double deadlineMs) {
  const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
  while (WaitReadable(deadlineMs)) {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != MapNotify || event.xmap.event != root_) continue;
      // Taken before the requests below, whose round trips would otherwise count towards the
      // mapping time.
      const double mapped = NowMs();
      const Window window = event.xmap.window;
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display_, window, &attributes)) continue;
      if (attributes.width != kClientWidth || attributes.height != kClientHeight) continue;
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      bool ours = true;
      if (XGetWindowProperty(display_, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                             &data) == Success &&
          data) {
        // Xlib hands over format-32 properties as an array of long, even where a long has 64 bits.
        ours = count == 1 && DescendsFrom(static_cast<pid_t>(*reinterpret_cast<long*>(data)), pid);
        XFree(data);
      }
      if (ours) return MappedWindow{window, mapped};
    }
  }
  return std::nullopt;
}

std::optional<double> WindowWatch::WaitForFrame(Window window, double deadlineMs) {
  // Raw rectangles are reported for every drawing operation without the damage having to be
  // subtracted first, so later changes keep waking the loop.
  const Damage damage = XDamageCreate(display_, window, XDamageReportRawRectangles);
  std::optional<double> shown;
  // Drawing done before the damage was set up is seen by the first check.
  for (;;) {
    if (ShowsBoard(window)) {
      shown = NowMs();
      break;
    }
    // A change of the window's contents wakes the probe; the short timeout is only a safety net.
    if (NowMs() >= deadlineMs) break;
    WaitReadable(std::min(deadlineMs, NowMs() + 5));
    Drain();
  }
  XDamageDestroy(display_, damage);
  // After this round trip, the damage events sent before the destruction are in the queue, and the
  // drain below removes them.
  XSync(display_, False);
  Drain();
  return shown;
}

bool WindowWatch::ShowsBoard(Window window) const {
  return std::all_of(std::begin(kBoardPixels), std::end(kBoardPixels),
                     [&](const ExpectedPixel& pixel) { return PixelIs(window, pixel.x, pixel.y, pixel.rgb); });
}

bool WindowWatch::PixelIs(Window window, int x, int y, unsigned long rgb) const {
  XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
  // No image comes back when the window has gone or cannot be read; that counts as not showing the
  // board yet.
  if (!image) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  // An image without masks is in the usual 24-bit layout.
  const bool masked = image->red_mask && image->green_mask && image->blue_mask;
  const unsigned long seen = Channel(pixel, masked ? image->red_mask : 0xff0000) << 16 |
                             Channel(pixel, masked ? image->green_mask : 0x00ff00) << 8 |
                             Channel(pixel, masked ? image->blue_mask : 0x0000ff);
  XDestroyImage(image);
  return seen == rgb;
}

void WindowWatch::ClientOrigin(Window window, int& x, int& y) const {
  Window child = 0;
  XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child);
}

void WindowWatch::RequestClose(Window window) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

// Throws away whatever is queued, map events included, so it must not run while WaitForWindow
// still has a window to find.
void WindowWatch::Drain() const {
  while (XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
  }
}

}  // namespace probe
