// The process's entry on Linux: the program's resources and the SDL backend are handed in, then the
// program runs.

#include "sdl/SdlBackend.h"
#include "winapi/EmbeddedResources.h"
#include "winapi/WinBase.h"

int main(int /*argc*/, char** argv) {
  winapi::UseResources(winapi::ProgramResources());
  sdl::InstallBackend();
  return WinMain(nullptr, nullptr, argv[0], SW_SHOWDEFAULT);
}
