#pragma once
// What the Windows backend hands the program before it runs: the layer's platform, made when the program
// initialises the application. The program plays its sounds with the system's own sndPlaySoundA, so the
// sound service gets no device of ours.

namespace win32 {

void InstallBackend();

}  // namespace win32
