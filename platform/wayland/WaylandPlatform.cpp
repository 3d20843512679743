#include "wayland/WaylandPlatform.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "posix/PollTimeout.h"
#include "sdl/DesktopDialog.h"
#include "vcl/Forms.h"
#include "wayland/WaylandError.h"

namespace wayland {

// A window that leaves the loop's list when it goes.
class WaylandPlatform::TrackedWindow : public WaylandWindow {
 public:
  TrackedWindow(TForm& form, WaylandDisplay& display, sdl::SdlFonts& fonts, std::vector<WaylandWindow*>& list)
      : WaylandWindow(form, display, fonts), list_(list) {
    list_.push_back(this);
  }
  ~TrackedWindow() override { std::erase(list_, this); }

 private:
  std::vector<WaylandWindow*>& list_;
};

WaylandPlatform::WaylandPlatform(wl_display* connection, sdl::SdlSoundDevice& sound)
    : sound_(sound), display_(connection) {
  // The loop takes the signals itself; SDL's audio would otherwise install handlers of its own for them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, "Kordevan");
}

WaylandPlatform::~WaylandPlatform() { fonts_.reset(); }

sdl::SdlFonts& WaylandPlatform::Fonts() {
  // libdecor's title bar draws its text with Pango, which reads the process's current configuration: the
  // board's text shares it, so that it is read once before the first frame, not twice.
  if (!fonts_) fonts_.emplace(sdl::FontConfiguration::Process);
  return *fonts_;
}

TSize WaylandPlatform::TextExtent(const vcl::FontFace& face, const std::string& text) {
  return Fonts().Extent(face, text);
}

std::unique_ptr<vcl::FormWindow> WaylandPlatform::ShowWindow(TForm& form) {
  return std::make_unique<TrackedWindow>(form, display_, Fonts(), windows_);
}

void WaylandPlatform::RunMessageLoop() {
  wl_display* display = display_.Handle();
  while (!Application->Terminated()) {
    // One dispatch for all that came: a form closed by any of its events goes once they are all handled.
    int dispatched = 0;
    Application->Dispatch([&] { dispatched = wl_display_dispatch_pending(display); });
    if (dispatched < 0) LostTheDisplay();
    if (const auto& failure = display_.DecorationFailure()) {
      throw Exception("Cannot show a window on the Wayland display \"" + WaylandDisplay::Name() + "\": " + *failure + ".");
    }
    if (Application->Terminated()) break;
    PaintReadyWindows();
    Wait();
  }
}

void WaylandPlatform::PaintReadyWindows() {
  // A paint may close a form, whose window then leaves the list.
  for (WaylandWindow* window : std::vector(windows_)) {
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end() || !window->ReadyToPaint()) continue;
    Application->Dispatch([window] { window->Form().PaintChanges(); });
  }
}

void WaylandPlatform::Wait() {
  wl_display* display = display_.Handle();
  // Events read while painting (a buffer's release, say) are handled before any wait.
  if (wl_display_prepare_read(display) != 0) return;
  errno = 0;
  const bool flushed = wl_display_flush(display) >= 0;
  if (!flushed && errno != EAGAIN) {
    wl_display_cancel_read(display);
    LostTheDisplay();
  }
  // A full socket takes the rest of the requests once it can.
  pollfd waited[] = {{wl_display_get_fd(display), static_cast<short>(POLLIN | (flushed ? 0 : POLLOUT)), 0},
                     {signals_.Fd(), POLLIN, 0}};
  // The loop closes the idle sound device itself: nothing else needs to wake it.
  const int ready = poll(waited, 2, posix::PollTimeoutMs(sound_.IdleCloseDue()));
  if (ready < 0 && errno != EINTR) {
    const int error = errno;
    wl_display_cancel_read(display);
    throw Exception("Cannot wait for the Wayland display's events: " + SystemReason(error, "poll failed"));
  }
  if (ready > 0 && (waited[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    if (wl_display_read_events(display) < 0) LostTheDisplay();
  } else {
    wl_display_cancel_read(display);
  }
  sound_.CloseIfIdle();
  if (signals_.TakeQuitRequest()) {
    Application->Dispatch([] {
      if (TForm* main = Application->MainForm()) main->Close();
    });
  }
}

void WaylandPlatform::LostTheDisplay() {
  lost_ = true;
  wl_display* display = display_.Handle();
  const int error = wl_display_get_error(display);
  const wl_interface* interface = nullptr;
  std::uint32_t object = 0;
  const std::uint32_t code = error == EPROTO ? wl_display_get_protocol_error(display, &interface, &object) : 0;
  std::string why;
  if (interface) {
    why = "the compositor refused a request (" + std::string(interface->name) + " error " + std::to_string(code) + ")";
  } else if (error == EPIPE || error == ECONNRESET || error == 0) {
    why = "the compositor closed the connection";
  } else {
    why = SystemReason(error, "the connection failed");
  }
  throw Exception("Lost the Wayland display \"" + WaylandDisplay::Name() + "\": " + why + ".");
}

void WaylandPlatform::ShowErrorBox(const std::string& title, const std::string& message) {
  // With the compositor gone nobody would see a box, and a dialog program could wait for one forever:
  // standard error has the message.
  if (lost_) return;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0) return;
  sdl::ShowDesktopErrorDialog(title, message);
}

}  // namespace wayland
