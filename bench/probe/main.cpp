// The benchmark probe. Starts a program under an X server, and measures it from outside as its user
// would meet it: the time from exec to the first frame of the board, its resident memory, the CPU time
// it spends on pointer input (strokes along the rows, and a fast sweep from panel to panel), its
// wake-ups and CPU time while left alone, the time from a click's release to the recording's first
// sample reaching the audio device (the device closed, then open), and the time from a close request
// to its end. Prints one `name=value` line per figure.

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "Child.h"
#include "Clock.h"
#include "Options.h"
#include "Pointer.h"
#include "ProcessStats.h"
#include "SoundTap.h"
#include "WaveClip.h"
#include "WindowWatch.h"

namespace probe {

namespace {

constexpr double kWindowTimeoutMs = 20000;
constexpr double kSoundTimeoutMs = 3000;
constexpr double kExitTimeoutMs = 5000;
// After the last input, before the CPU time of the input is read: events still queued are handled.
constexpr double kInputSettleMs = 100;
// How long the stream must stay silent for a recording to count as ended.
constexpr double kSilenceMs = 200;

void Figure(const char* name, double value) { std::printf("%s=%.3f\n", name, value); }
void Figure(const char* name, long value) { std::printf("%s=%ld\n", name, value); }

class Session {
 public:
  Session(const Options& options, Display* display)
      : options_(options), display_(display), tap_(options.audioFile), watch_(display) {
    if (options_.sound) clip_ = LoadWaveClip(*options_.sound);
  }

  int Run() {
    std::vector<std::string> environment = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + options_.audioFile};
    if (!options_.preload.empty()) environment.push_back("LD_PRELOAD=" + options_.preload);
    Child child(options_.command, environment);
    std::optional<MappedWindow> mapped;
    for (const double deadline = NowMs() + kWindowTimeoutMs; !mapped && NowMs() < deadline && child.Running();) {
      mapped = watch_.WaitForWindow(child.Pid(), std::min(deadline, NowMs() + 100));
    }
    if (!mapped && !child.Running()) return Fail("the program ended before it showed a window");
    if (!mapped) return Fail("no 369 x 266 window of the program was mapped");
    const auto shown = watch_.WaitForFrame(mapped->window, NowMs() + kWindowTimeoutMs);
    if (!shown) return Fail("the window never showed the board (blue form, white day panel)");
    const double startupCpuMs = CpuMsSoFar(SampleProcess(child.Pid()));
    Figure("mapped_ms", mapped->mappedMs - child.ExecMs());
    Figure("startup_ms", *shown - child.ExecMs());
    Figure("startup_cpu_ms", startupCpuMs);

    SleepMs(options_.settleMs);
    Figure("rss_start_kb", PeakResidentKb(child.Pid()));

    int left = 0, top = 0;
    watch_.ClientOrigin(mapped->window, left, top);
    Pointer pointer(display_, left, top);
    if (options_.inputEvents > 0) {
      MeasureInput(child, options_.inputEvents, "input",
                   [&] { pointer.Strokes(options_.inputEvents, options_.inputIntervalMs); });
    }
    if (options_.sweepEvents > 0) {
      MeasureInput(child, options_.sweepEvents, "sweep",
                   [&] { pointer.PanelSweep(options_.sweepEvents, options_.sweepIntervalMs); });
    }
    if (options_.idle) MeasureIdle(child, pointer);
    if (clip_) MeasureClickToSound(pointer);

    Figure("rss_peak_kb", PeakResidentKb(child.Pid()));
    watch_.RequestClose(mapped->window);
    const double asked = NowMs();
    const auto ended = child.WaitForEnd(asked + kExitTimeoutMs);
    if (!ended) return Fail("the program did not end after the close request");
    Figure("exit_ms", *ended - asked);
    Figure("exit_status", static_cast<long>(child.ExitStatus()));
    return 0;
  }

 private:
  // Figures `<name>_cpu_ms` and `<name>_main_cpu_ms`: the CPU time per 1,000 of the `events` that `send` sends.
  void MeasureInput(const Child& child, int events, const std::string& name, const std::function<void()>& send) {
    const ProcessSample before = SampleProcess(child.Pid());
    send();
    SleepMs(kInputSettleMs);
    const ProcessSample after = SampleProcess(child.Pid());
    const double perThousand = 1000.0 / events;
    Figure((name + "_cpu_ms").c_str(), CpuMsBetween(before, after) * perThousand);
    Figure((name + "_main_cpu_ms").c_str(), ThreadCpuMsBetween(before, after, child.Pid()) * perThousand);
    watch_.Drain();
    WaitForSilence();
  }

  void MeasureIdle(const Child& child, Pointer& pointer) {
    // The last input, and for a program that speaks, the last sound.
    const std::size_t mark = tap_.Mark();
    pointer.ClickAt(options_.click.x, options_.click.y);
    if (clip_) tap_.WaitForClip(*clip_, mark, NowMs() + kSoundTimeoutMs);
    WaitForSilence();
    SleepMs(options_.idleWaitMs);
    const ProcessSample before = SampleProcess(child.Pid());
    SleepMs(options_.idleSpanMs);
    const ProcessSample after = SampleProcess(child.Pid());
    Figure("idle_wakeups", static_cast<long>(WakeupsBetween(before, after)));
    Figure("idle_cpu_ms", CpuMsBetween(before, after));
    Figure("idle_threads", static_cast<long>(after.threads.size()));
    watch_.Drain();
  }

  void MeasureClickToSound(Pointer& pointer) {
    // Without an idle phase before it, the device may still be open: wait as long as that phase would.
    if (!options_.idle) SleepMs(options_.idleWaitMs);
    TimeClick(pointer, "sound_reopen_ms");
    WaitForSilence();
    TimeClick(pointer, "sound_open_ms");
    WaitForSilence();
  }

  void TimeClick(Pointer& pointer, const char* figure) {
    pointer.MoveTo(options_.click.x, options_.click.y);
    pointer.Press();
    SleepMs(20);
    const std::size_t mark = tap_.Mark();
    const double released = NowMs();
    pointer.Release();
    if (const auto heard = tap_.WaitForClip(*clip_, mark, released + kSoundTimeoutMs)) {
      Figure(figure, *heard - released);
    } else {
      std::fprintf(stderr, "probe: the click's recording was not played within %.0f ms\n", kSoundTimeoutMs);
    }
  }

  // Sound still playing would be measured with whatever comes next.
  void WaitForSilence() { tap_.WaitForSilence(kSilenceMs, NowMs() + kSoundTimeoutMs); }

  static int Fail(const char* why) {
    std::fprintf(stderr, "probe: %s\n", why);
    return 1;
  }

  const Options& options_;
  Display* display_;
  SoundTap tap_;
  WindowWatch watch_;
  std::optional<WaveClip> clip_;
};

}  // namespace

}  // namespace probe

int main(int argc, char** argv) {
  try {
    const probe::Options options = probe::ParseOptions(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
      std::fprintf(stderr, "probe: cannot open the display\n");
      return 1;
    }
    const int status = probe::Session(options, display).Run();
    std::fflush(stdout);
    XCloseDisplay(display);
    return status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "probe: %s\n", error.what());
    return 2;
  }
}
