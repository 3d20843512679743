#pragma once
// What the SDL backend hands the program before it runs: the layer's platform (made when the program
// initialises the application) and the sound service's device.

#include "sdl/SdlSoundDevice.h"

namespace sdl {

void InstallBackend();

// The device InstallBackend hands the sound service: closed three seconds after the last sound, and
// never destroyed (closing an open device waits for its thread to drain two buffers, which would hold up
// the end of the program for nothing; the end of the process closes it).
SdlSoundDevice& BackendSoundDevice();

}  // namespace sdl
