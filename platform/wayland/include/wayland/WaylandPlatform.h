#pragma once
// The platform on Wayland: the program's own client of the compositor, with SDL's software surfaces, text
// and sound, and its message boxes. No video driver of SDL's is started, so no GPU driver is loaded.

#include <wayland-client.h>

#include <memory>
#include <optional>
#include <vector>

#include "posix/SignalWake.h"
#include "sdl/SdlFonts.h"
#include "sdl/SdlSoundDevice.h"
#include "vcl/Platform.h"
#include "wayland/WaylandDisplay.h"
#include "wayland/WaylandWindow.h"

namespace wayland {

class WaylandPlatform : public vcl::Platform {
 public:
  // Takes a connection to the compositor (WaylandDisplay::Connect); throws Exception when the compositor
  // offers too little to show a window. The loop closes the sound device when it falls idle.
  WaylandPlatform(wl_display* connection, sdl::SdlSoundDevice& sound);
  ~WaylandPlatform() override;

  TSize TextExtent(const vcl::FontFace& face, const std::string& text) override;
  std::unique_ptr<vcl::FormWindow> ShowWindow(TForm& form) override;
  // Throws Exception, saying so, when the compositor goes away.
  void RunMessageLoop() override;
  void ShowErrorBox(const std::string& title, const std::string& message) override;

 private:
  class TrackedWindow;
  sdl::SdlFonts& Fonts();
  // Paints the forms whose windows can show a frame now.
  void PaintReadyWindows();
  // Waits until the compositor has sent something, a signal came or the sound device's idle close is due.
  void Wait();
  [[noreturn]] void LostTheDisplay();

  // First: no thread may start before the signals are blocked.
  posix::SignalWake signals_;
  sdl::SdlSoundDevice& sound_;
  WaylandDisplay display_;
  std::optional<sdl::SdlFonts> fonts_;
  std::vector<WaylandWindow*> windows_;
  bool lost_ = false;
};

}  // namespace wayland
