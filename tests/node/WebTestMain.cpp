// The entry of every test program under node: the program's resources and the browser backend are
// handed in first, as the page's program does it, then the tests run.

#include <gtest/gtest.h>

#include "web/WebBackend.h"
#include "winapi/EmbeddedResources.h"

int main(int argc, char** argv) {
  winapi::UseResources(winapi::ProgramResources());
  web::InstallBackend();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
