// The process's entry in a browser: the program's resources and the backend are handed in, then the
// program runs as on Windows.

#include "web/WebBackend.h"
#include "winapi/EmbeddedResources.h"
#include "winapi/WinBase.h"

int main() {
  winapi::UseResources(winapi::ProgramResources());
  web::InstallBackend();
  return WinMain(nullptr, nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
}
