// The process's entry on Windows: the backend is handed to the layer, then the program runs. mingw-w64's
// start-up calls main in a GUI program too, with the console left out.

#include "win32/Win32Backend.h"
#include "win32/WindowsApi.h"

int main() {
  win32::InstallBackend();
  return WinMain(GetModuleHandleW(nullptr), nullptr, GetCommandLineA(), SW_SHOWDEFAULT);
}
