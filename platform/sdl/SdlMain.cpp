// The process's entry on Linux: the SDL backend is handed to the layer, then the program runs.

#include "sdl/SdlBackend.h"
#include "winapi/WinBase.h"

int main(int /*argc*/, char** argv) {
  sdl::InstallBackend();
  return WinMain(nullptr, nullptr, argv[0], SW_SHOWDEFAULT);
}
