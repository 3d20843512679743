#pragma once
// The probe's view of the X server: it sees the program's top-level window mapped, sees its first frame
// with the board's pixels (the blue form and a white day panel), and asks it to close as a window
// manager's close box does.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <optional>

namespace probe {

struct MappedWindow {
  Window window = 0;
  double mappedMs = 0;
};

class WindowWatch {
 public:
  // Watches the root's children from now on: construct it before the program starts.
  explicit WindowWatch(Display* display);

  // The program's 369 x 266 top-level window once mapped: its _NET_WM_PID is `pid` or a descendant of it
  // (the program started by a wrapper), or it has none.
  std::optional<MappedWindow> WaitForWindow(pid_t pid, double deadlineMs);
  // When `window` first shows the board; checked at every change of its contents.
  std::optional<double> WaitForFrame(Window window, double deadlineMs);
  // Where the window's client area's top-left corner is on the screen.
  void ClientOrigin(Window window, int& x, int& y) const;
  // A WM_DELETE_WINDOW request; returns when the server has it.
  void RequestClose(Window window) const;
  // Reads what the server has sent, so that it does not pile up while the probe waits on other things.
  void Drain() const;

 private:
  bool ShowsBoard(Window window) const;
  bool PixelIs(Window window, int x, int y, unsigned long rgb) const;
  bool WaitReadable(double deadlineMs) const;

  Display* display_;
  Window root_;
  int damageEventBase_ = 0;
};

}  // namespace probe
