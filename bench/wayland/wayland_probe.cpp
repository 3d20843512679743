// Starts a program as a Wayland client of a weston nested in the X server and measures it from outside:
// weston draws its output into an X window, so the board's first frame is the first DAMAGE of that
// window after which it shows the board's blue over most of the 369 x 266 design (weston, idle, draws
// nothing else meanwhile). Prints name=value lines as the X11 probe does:
//   startup_ms     exec to the first frame of the board on weston's output
//   rss_start_kb   VmHWM half a second after it
//   idle_wakeups   context switches of every thread over --idle-span ms, from --idle-wait ms after it
//   idle_cpu_ms    CPU time in the same span
//   sweep_cpu_ms, sweep_main_cpu_ms
//                  CPU time of every thread, and of the main thread, per 1,000 of --sweep pointer events
//                  sent through XTest onto the board as the X11 probe sends them: every move on another
//                  panel, a click after every tenth (design pixels, so at output scale 1)
//   sweep_wakeups  context switches of every thread per 1,000 of those events
//   exit_status    after SIGTERM, which SDL turns into a quit
//
//   bench_wayland_probe --output <X window of weston's output> [--blue PIXELS] [--idle-wait MS --idle-span MS]
//                       [--sweep EVENTS [--sweep-interval MS]] -- PROGRAM [ARGS...]

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "probe/Child.h"
#include "probe/Clock.h"
#include "probe/Pointer.h"
#include "probe/ProcessStats.h"

namespace {

struct Options {
  Window output = 0;
  long blue = 60000;  // of the board's 98,154 pixels at scale 1, about 75,000 are the form's blue
  double idleWaitMs = 0;
  double idleSpanMs = 0;
  int sweepEvents = 0;
  double sweepIntervalMs = 0.5;
  std::vector<std::string> command;
};

constexpr unsigned long kBoardBlue = 0x0000ff;
// After the last input, before the CPU time of the input is read: events still queued are handled.
constexpr double kInputSettleMs = 100;

[[noreturn]] void Usage() {
  std::fprintf(stderr, "usage: bench_wayland_probe --output WINDOW [--blue PIXELS] [--idle-wait MS --idle-span MS]"
                       " [--sweep EVENTS [--sweep-interval MS]] -- PROGRAM [ARGS...]\n");
  std::exit(2);
}

Options Parse(int argc, char** argv) {
  Options options;
  for (int at = 1; at < argc; ++at) {
    const std::string flag = argv[at];
    if (flag == "--") {
      options.command.assign(argv + at + 1, argv + argc);
      break;
    }
    if (at + 1 >= argc) Usage();
    const char* value = argv[++at];
    if (flag == "--output") options.output = std::strtoul(value, nullptr, 0);
    else if (flag == "--blue") options.blue = std::atol(value);
    else if (flag == "--idle-wait") options.idleWaitMs = std::atof(value);
    else if (flag == "--idle-span") options.idleSpanMs = std::atof(value);
    else if (flag == "--sweep") options.sweepEvents = std::atoi(value);
    else if (flag == "--sweep-interval") options.sweepIntervalMs = std::atof(value);
    else Usage();
  }
  if (!options.output || options.command.empty()) Usage();
  return options;
}

void Figure(const char* name, double value) { std::printf("%s=%.3f\n", name, value); }

// The window's pixels of the board's blue: how many, and the top-left corner of the box they fill, which is
// the board's own (its edge is the form's blue), in the window's coordinates.
struct BlueArea {
  long pixels = 0;
  int left = 0, top = 0;
};

BlueArea FindBlue(Display* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  BlueArea blue{0, attributes.width, attributes.height};
  if (!image) return blue;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      if ((XGetPixel(image, x, y) & 0xffffff) != kBoardBlue) continue;
      ++blue.pixels;
      blue.left = std::min(blue.left, x);
      blue.top = std::min(blue.top, y);
    }
  }
  XDestroyImage(image);
  return blue;
}

// Sends the panel-to-panel sweep onto the board where the output shows it; prints the CPU time it cost.
void MeasureSweep(Display* display, const Options& options, pid_t child) {
  const BlueArea board = FindBlue(display, options.output);
  int left = 0, top = 0;
  Window unused;
  XTranslateCoordinates(display, options.output, DefaultRootWindow(display), board.left, board.top, &left, &top,
                        &unused);
  // weston's X11 backend moves its pointer by as far as the X pointer moves, and holds it at the output's
  // edges: pushed to the far corner and back to the near one, the two pointers are at one place.
  XWindowAttributes output{};
  XGetWindowAttributes(display, options.output, &output);
  int outputLeft = 0, outputTop = 0;
  XTranslateCoordinates(display, options.output, DefaultRootWindow(display), 0, 0, &outputLeft, &outputTop, &unused);
  probe::Pointer screen(display, outputLeft, outputTop);
  screen.MoveTo(output.width - 1, output.height - 1);
  screen.MoveTo(0, 0);
  probe::Pointer pointer(display, left, top);
  // The pointer's first entry loads the cursor theme, once: not a cost of the moves measured.
  pointer.MoveTo(2, 2);
  probe::SleepMs(kInputSettleMs);
  const probe::ProcessSample before = probe::SampleProcess(child);
  pointer.PanelSweep(options.sweepEvents, options.sweepIntervalMs);
  probe::SleepMs(kInputSettleMs);
  const probe::ProcessSample after = probe::SampleProcess(child);
  const double perThousand = 1000.0 / options.sweepEvents;
  Figure("sweep_cpu_ms", probe::CpuMsBetween(before, after) * perThousand);
  Figure("sweep_main_cpu_ms", probe::ThreadCpuMsBetween(before, after, child) * perThousand);
  Figure("sweep_wakeups", static_cast<double>(probe::WakeupsBetween(before, after)) * perThousand);
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "bench_wayland_probe: cannot open the X display\n");
    return 1;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "bench_wayland_probe: the X server has no DAMAGE\n");
    return 1;
  }
  const Damage damage = XDamageCreate(display, options.output, XDamageReportNonEmpty);
  XSync(display, False);

  probe::Child child(options.command, {});
  const double deadline = child.ExecMs() + 20000;
  double firstFrame = 0;
  while (!firstFrame && probe::NowMs() < deadline && child.Running()) {
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    if (!XPending(display)) poll(&connection, 1, 100);
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != damageEvent + XDamageNotify) continue;
      const double when = probe::NowMs();
      XDamageSubtract(display, damage, None, None);
      if (!firstFrame && FindBlue(display, options.output).pixels >= options.blue) firstFrame = when;
    }
  }
  if (!firstFrame) {
    std::fprintf(stderr, "bench_wayland_probe: the board never showed on weston's output\n");
    kill(child.Pid(), SIGKILL);
    return 1;
  }
  Figure("startup_ms", firstFrame - child.ExecMs());
  probe::SleepUntilMs(firstFrame + 500);
  Figure("rss_start_kb", static_cast<double>(probe::PeakResidentKb(child.Pid())));
  if (options.idleSpanMs > 0) {
    probe::SleepUntilMs(firstFrame + options.idleWaitMs);
    const probe::ProcessSample before = probe::SampleProcess(child.Pid());
    probe::SleepMs(options.idleSpanMs);
    const probe::ProcessSample after = probe::SampleProcess(child.Pid());
    Figure("idle_wakeups", static_cast<double>(probe::WakeupsBetween(before, after)));
    Figure("idle_cpu_ms", probe::CpuMsBetween(before, after));
  }
  if (options.sweepEvents > 0) MeasureSweep(display, options, child.Pid());
  kill(child.Pid(), SIGTERM);
  if (!child.WaitForEnd(probe::NowMs() + 5000)) {
    kill(child.Pid(), SIGKILL);
    child.WaitForEnd(probe::NowMs() + 5000);
  }
  Figure("exit_status", child.ExitStatus());
  XDamageDestroy(display, damage);
  XCloseDisplay(display);
  return 0;
}
