/*
 * Points the sound service at one device that lives until exit, and registers a factory for the
 * platform.
 */
#include "web/WebBackend.h"

#include "vcl/Forms.h"
#include "web/WebPlatform.h"
#include "web/WebSoundDevice.h"

namespace web {

void InstallBackend() {
  static WebSoundDevice device;
  winapi::UseSoundDevice(&device);
  Application->UseBackend({"kordevan", [] { return std::make_unique<WebPlatform>(); }});
}

}  // namespace web
