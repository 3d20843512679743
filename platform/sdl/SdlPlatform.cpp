#include "sdl/SdlPlatform.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "sdl/DesktopDialog.h"
#include "sdl/DisplayScale.h"
#include "sdl/EventWait.h"
#include "sdl/SdlError.h"
#include "vcl/Forms.h"

namespace sdl {

namespace {

void SetDesktopHints() {
  // X11 wherever there is an X display: in a Wayland session the program is the compositor's own client
  // (the main tries it first), and SDL's Wayland windows would load a GPU driver. SDL_VIDEODRIVER, set by
  // the user or the tests, still decides.
  const char* display = std::getenv("DISPLAY");
  if (display && *display) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  // A 369 x 266 board drawn in software needs no GL context, which costs far more to start than it saves.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The click that brings the window to the front counts as a click, as on the desktop it came from.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "4");
  SDL_SetHint(SDL_HINT_APP_NAME, "Kordevan");
  // The window class by which the desktop groups the window and finds its launcher.
  setenv("SDL_VIDEO_X11_WMCLASS", "kordevan", 0);
  // The board takes no typing, so X11's input method need not parse the locale's whole table of compose
  // sequences, which would take about half of the start-up's work.
  setenv("XCOMPOSEFILE", "/dev/null", 1);
}

bool ShowsOnScreen(std::string_view driver) { return driver == "x11" || driver == "wayland"; }

// SDL's own word on why its driver cannot open the session's display (SDL falls back to an invisible
// driver without saying, and its error after a failed start is not always about the display).
std::string DriverError(const char* driver) {
  SDL_ClearError();
  if (SDL_VideoInit(driver) != 0) return SdlReason(std::string("SDL's ") + driver + " video driver gave no reason");
  SDL_VideoQuit();
  return "it answered only when asked again";
}

// What was tried and why it failed, when no display could be used. A Wayland session's compositor that
// cannot be reached is the main's to name: it tries it before SDL's X11.
std::string WhyNoDisplay(const std::string& sdlError) {
  const char* name = std::getenv("DISPLAY");
  if (name && *name) return CannotOpenDisplay(name, DriverError("x11"));
  if (!sdlError.empty()) return "Cannot open a display (" + sdlError + ")." + kStartInASession;
  return std::string("Cannot open a display: no X11 or Wayland session was found.") + kStartInASession;
}

}  // namespace

std::string CannotOpenDisplay(const std::string& name, const std::string& reason) {
  return "Cannot open the display \"" + name + "\" (" + reason + "): its server refused the connection or is not running." +
         kStartInASession;
}

// A window that leaves the loop's table when it goes.
class SdlPlatform::TrackedWindow : public SdlWindow {
 public:
  TrackedWindow(TForm& form, SdlFonts& fonts, std::map<Uint32, SdlWindow*>& table)
      : SdlWindow(form, fonts), table_(table), id_(Id()) {
    table_[id_] = this;
  }
  ~TrackedWindow() override { table_.erase(id_); }

 private:
  std::map<Uint32, SdlWindow*>& table_;
  Uint32 id_;
};

SdlPlatform::SdlPlatform(SdlSoundDevice& sound) : sound_(sound) {
  SetDesktopHints();
  const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  SDL_ClearError();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string error = SdlReason("");
    if (driverChosen) {
      throw Exception("Cannot open a display (" +
                      SdlReason(std::string("SDL's video driver \"") + std::getenv("SDL_VIDEODRIVER") +
                                "\" gave no reason") +
                      ")." + kStartInASession);
    }
    throw Exception(WhyNoDisplay(error));
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driverChosen && !ShowsOnScreen(driver ? driver : "")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw Exception(WhyNoDisplay(""));
  }
}

SdlPlatform::~SdlPlatform() {
  fonts_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlFonts& SdlPlatform::Fonts() {
  if (!fonts_) fonts_.emplace();
  return *fonts_;
}

TSize SdlPlatform::TextExtent(const vcl::FontFace& face, const std::string& text) {
  return Fonts().Extent(face, text);
}

std::unique_ptr<vcl::FormWindow> SdlPlatform::ShowWindow(TForm& form) {
  auto window = std::make_unique<TrackedWindow>(form, Fonts(), windows_);
  if (!watchingScale_) {
    WatchDisplayScale(window->Handle());
    watchingScale_ = true;
  }
  return window;
}

void SdlPlatform::RunMessageLoop() {
  SDL_Event event;
  EventWait wait;
  while (!Application->Terminated()) {
    Application->PaintChanges();
    // The loop closes the idle sound device itself, on its own thread: nothing else needs to wake it.
    // Its time may also come while the pointer keeps the loop busy.
    SDL_Window* anyWindow = windows_.empty() ? nullptr : windows_.begin()->second->Handle();
    wait.Wait(anyWindow, sound_.IdleCloseDue());
    sound_.CloseIfIdle();
    if (wait.TakeQuitRequest()) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      HandleEvent(quit);
    }
    while (!Application->Terminated() && SDL_PollEvent(&event)) HandleEvent(event);
  }
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
  Application->Dispatch([&] { Deliver(event); });
}

void SdlPlatform::Deliver(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    if (TForm* main = Application->MainForm()) main->Close();
    return;
  }
  // The desktop's settings wrote a new scale, perhaps: every window takes it.
  if (IsDisplayScaleChange(event)) {
    for (auto& [id, window] : windows_) window->FollowScale();
    return;
  }
  Uint32 windowId = 0;
  switch (event.type) {
    case SDL_WINDOWEVENT: windowId = event.window.windowID; break;
    case SDL_MOUSEMOTION: windowId = event.motion.windowID; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: windowId = event.button.windowID; break;
    default: return;
  }
  auto found = windows_.find(windowId);
  if (found != windows_.end()) found->second->HandleEvent(event);
}

void SdlPlatform::ShowErrorBox(const std::string& title, const std::string& message) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0) return;
  // Only a desktop the user sees can show the desktop's dialog; the invisible drivers' users have
  // standard error.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (ShowsOnScreen(driver ? driver : "")) ShowDesktopErrorDialog(title, message);
}

}  // namespace sdl
