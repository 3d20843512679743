#pragma once
// SDL's reason for what just failed, or, where SDL gives none (some of its drivers fail without a word),
// what was tried: an error the program shows never ends in an empty reason.

#include <string>

namespace sdl {

// SDL_GetError(), or `whatWasTried` when it is empty. Call SDL_ClearError() before the call that may fail,
// so that an older error is not taken for its reason.
std::string SdlReason(const std::string& whatWasTried);

}  // namespace sdl
