// The unit tests' main on Linux: the program's resources and the SDL backend are handed in, as the
// program's own main does, then the tests run.

#include <gtest/gtest.h>

#include "sdl/SdlBackend.h"
#include "winapi/EmbeddedResources.h"

int main(int argc, char** argv) {
  winapi::UseResources(winapi::ProgramResources());
  sdl::InstallBackend();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
