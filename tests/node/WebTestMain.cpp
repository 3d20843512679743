// The entry of every test program under node: the browser backend is handed in first, as the page's
// program does it, then the tests run.

#include <gtest/gtest.h>

#include "web/WebBackend.h"

int main(int argc, char** argv) {
  web::InstallBackend();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
