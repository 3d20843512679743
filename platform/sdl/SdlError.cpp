#include "sdl/SdlError.h"

#include <SDL.h>

namespace sdl {

// Prefers SDL's pending error; callers clear it before the step they report on.
std::string SdlReason(const std::string& whatWasTried) {
  const char* error = SDL_GetError();
  return error && *error ? std::string(error) : whatWasTried;
}

}  // namespace sdl
