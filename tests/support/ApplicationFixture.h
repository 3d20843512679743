#pragma once
// Tests run the real platform on SDL's offscreen video driver (set by CTest), so text is measured and
// painted by the same code as on a desktop.

#include <gtest/gtest.h>

#include "vcl/Forms.h"

class ApplicationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Application->Initialize(); }
};
