#pragma once
// The browser backend's entry: what the page's program hands the layer and the sound service before the
// program runs.

namespace web {

// Gives the application the page's platform (WebPlatform) and the sound service the page's Web Audio.
void InstallBackend();

}  // namespace web
