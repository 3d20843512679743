#pragma once
// How much larger than the design the desktop wants things drawn: its font resolution (Xft.dpi in the
// X resources, as desktop settings write it).

#include <SDL.h>

#include "vcl/DeviceScale.h"

namespace sdl {

// The desktop's scale for a window; 1 where the desktop sets no resolution, or one at or below 96.
vcl::DeviceScale DisplayScaleOf(SDL_Window* window);

}  // namespace sdl
