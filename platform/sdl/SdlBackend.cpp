/*
 * Gives the sound service and the platform one shared sound device, and registers a factory
 * through which the layer makes the platform later.
 */
#include "sdl/SdlBackend.h"

#include <cerrno>  // program_invocation_short_name
#include <chrono>
#include <memory>

#include "sdl/SdlPlatform.h"
#include "vcl/Forms.h"
#include "winapi/SoundDevice.h"

namespace sdl {

SdlSoundDevice& BackendSoundDevice() {
  static SdlSoundDevice& device = *new SdlSoundDevice(std::chrono::seconds(3));
  return device;
}

void InstallBackend() {
  SdlSoundDevice& sound = BackendSoundDevice();
  winapi::UseSoundDevice(&sound);
  // The lambda may keep a reference because the device is never destroyed.
  Application->UseBackend({program_invocation_short_name, [&sound] { return std::make_unique<SdlPlatform>(sound); }});
}

}  // namespace sdl
