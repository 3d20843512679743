// The main of the Windows unit tests: the backend is handed to the layer before any test runs, as the
// program's own main does.

#include <gtest/gtest.h>

#include "win32/Win32Backend.h"

int main(int argc, char** argv) {
  win32::InstallBackend();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
