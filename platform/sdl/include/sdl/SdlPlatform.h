#pragma once
// The platform on SDL: the X11 display, the windows, the text renderer and the message loop.

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "sdl/SdlFonts.h"
#include "sdl/SdlSoundDevice.h"
#include "sdl/SdlWindow.h"
#include "vcl/Platform.h"

namespace sdl {

// What the program says, whatever it runs on, when it cannot run where it was started.
inline constexpr const char* kStartInASession = " Kordevan is a desktop program: start it in a graphical session.";
// The session's display `name` would not have the program, for the reason given.
std::string CannotOpenDisplay(const std::string& name, const std::string& reason);

class SdlPlatform : public vcl::Platform {
 public:
  // Opens the display; throws Exception when there is none, rather than run on an invisible one. The loop
  // closes the sound device when it falls idle.
  explicit SdlPlatform(SdlSoundDevice& sound);
  ~SdlPlatform() override;

  TSize TextExtent(const vcl::FontFace& face, const std::string& text) override;
  std::unique_ptr<vcl::FormWindow> ShowWindow(TForm& form) override;
  void RunMessageLoop() override;
  void ShowErrorBox(const std::string& title, const std::string& message) override;

  // Delivers one event as the loop would; the loop paints once the pending events are handled.
  void HandleEvent(const SDL_Event& event);

 private:
  class TrackedWindow;
  SdlFonts& Fonts();
  void Deliver(const SDL_Event& event);

  SdlSoundDevice& sound_;
  std::optional<SdlFonts> fonts_;
  std::map<Uint32, SdlWindow*> windows_;
  bool watchingScale_ = false;
};

}  // namespace sdl
