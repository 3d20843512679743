// The unit tests' main on Linux: the SDL backend is handed to the layer and the sound service, as the
// program's own main does, then the tests run.

#include <gtest/gtest.h>

#include "sdl/SdlBackend.h"

int main(int argc, char** argv) {
  sdl::InstallBackend();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
