// The process's entry in a browser: the backend is handed in, then the program runs as on Windows.

#include "web/WebBackend.h"
#include "winapi/WinBase.h"

int main() {
  web::InstallBackend();
  return WinMain(nullptr, nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
}
