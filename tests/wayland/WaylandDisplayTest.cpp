// A compositor that lacks what the program needs to show its window: the error names what is missing, for
// failures that come with no reason of their own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FakeCompositor.h"
#include "vcl/SysUtils.h"
#include "wayland/WaylandDisplay.h"

namespace {

struct Case {
  const char* name;
  std::vector<FakeCompositor::Global> globals;
  const char* missing;
};

class IncompatibleCompositorTest : public testing::TestWithParam<Case> {};

TEST_P(IncompatibleCompositorTest, SaysWhatIsMissing) {
  FakeCompositor compositor(GetParam().globals);
  wl_display* connection = compositor.Connect();
  ASSERT_NE(connection, nullptr);
  try {
    wayland::WaylandDisplay display(connection);
    FAIL() << "a display was made of a compositor that " << GetParam().missing;
  } catch (const Exception& error) {
    EXPECT_THAT(error.Message(), testing::StartsWith("Cannot show a window on the Wayland display "));
    EXPECT_THAT(error.Message(), testing::HasSubstr(GetParam().missing));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Compositors, IncompatibleCompositorTest,
    testing::Values(Case{"Nothing", {}, "offers no wl_compositor"},
                    Case{"AnOldCompositor", {{&wl_compositor_interface, 3}, {&wl_shm_interface, 1}},
                         "offers wl_compositor only below version 4"},
                    Case{"NoSharedMemory", {{&wl_compositor_interface, 4}}, "offers no shared memory (wl_shm)"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
