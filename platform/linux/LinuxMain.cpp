// The process's entry on Linux: the program's resources and the backend of the session are handed in, then
// the program runs. In a Wayland session the window is the program's own Wayland client, drawn at each
// output's scale (through XWayland it would be drawn at 1 and enlarged by the compositor, blurred); where
// the compositor cannot be reached, it is an X11 window through SDL. SDL_VIDEODRIVER decides where it is
// set: "wayland" for the Wayland client, any other driver through SDL.

#include <cerrno>  // program_invocation_short_name
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "sdl/SdlBackend.h"
#include "sdl/SdlPlatform.h"
#include "vcl/Forms.h"
#include "wayland/WaylandPlatform.h"
#include "winapi/EmbeddedResources.h"
#include "winapi/SoundDevice.h"
#include "winapi/WinBase.h"

namespace {

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

std::unique_ptr<vcl::Platform> CreateSessionPlatform(sdl::SdlSoundDevice& sound) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool waylandChosen = driver && std::string_view(driver) == "wayland";
  if (waylandChosen || (!driver && IsSet("WAYLAND_DISPLAY"))) {
    std::string whyNot;
    if (wl_display* connection = wayland::WaylandDisplay::Connect(whyNot)) {
      return std::make_unique<wayland::WaylandPlatform>(connection, sound);
    }
    if (waylandChosen || !IsSet("DISPLAY")) {
      throw Exception(sdl::CannotOpenDisplay(wayland::WaylandDisplay::Name(), whyNot));
    }
  }
  return std::make_unique<sdl::SdlPlatform>(sound);
}

}  // namespace

int main(int /*argc*/, char** argv) {
  winapi::UseResources(winapi::ProgramResources());
  sdl::SdlSoundDevice& sound = sdl::BackendSoundDevice();
  winapi::UseSoundDevice(&sound);
  Application->UseBackend({program_invocation_short_name, [&sound] { return CreateSessionPlatform(sound); }});
  return WinMain(nullptr, nullptr, argv[0], SW_SHOWDEFAULT);
}
