// What an error says when an SDL call fails: SDL's own reason where it gives one, and what was tried where
// it gives none, so that no error the program shows ends in an empty reason.

#include "sdl/SdlError.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

namespace {

const std::string kTried = "SDL was asked for the thing the test needs";

TEST(SdlReasonTest, IsSdlsOwnReasonOrWhatWasTriedWhereSdlGivesNone) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  struct Case {
    const char* what;
    // Makes an SDL call fail; returns whether it did.
    std::function<bool()> fail;
    bool sdlSaysWhy;
  };
  const Case cases[] = {
      {"a picture of no width: SDL says why",
       [] { return SDL_CreateRGBSurfaceWithFormat(0, -1, 1, 32, SDL_PIXELFORMAT_ARGB8888) == nullptr; }, true},
      // As a driver's wait that ends with nothing to show for it does.
      {"a wait that ends without an event: SDL says nothing",
       [] {
         SDL_Event event;
         return SDL_WaitEventTimeout(&event, 0) == 0;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_ClearError();
    ASSERT_TRUE(c.fail());
    const std::string sdlError = SDL_GetError();
    ASSERT_EQ(sdlError.empty(), !c.sdlSaysWhy) << sdlError;
    EXPECT_EQ(sdl::SdlReason(kTried), c.sdlSaysWhy ? sdlError : kTried);
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
