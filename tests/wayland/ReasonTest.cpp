// A call that fails without a reason of its own still has its error say what was tried.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "sdl/SdlError.h"
#include "wayland/WaylandError.h"

namespace {

TEST(ReasonTest, SdlsWhereItGivesOneAndWhatWasTriedWhereItGivesNone) {
  SDL_ClearError();
  EXPECT_EQ(sdl::SdlReason("SDL made no surface"), "SDL made no surface");
  SDL_SetError("Out of memory");
  EXPECT_EQ(sdl::SdlReason("SDL made no surface"), "Out of memory");
  SDL_ClearError();
}

TEST(ReasonTest, TheSystemsWhereErrnoSaysAndWhatWasTriedWhereItIsNone) {
  EXPECT_EQ(wayland::SystemReason(0, "libwayland made no wl_shm buffer"), "libwayland made no wl_shm buffer");
  EXPECT_EQ(wayland::SystemReason(ENOENT, "libwayland could not connect"), "No such file or directory");
}

}  // namespace
