#pragma once
// How much larger than the design the desktop wants things drawn: its font resolution (Xft.dpi in the
// X resources, as desktop settings write it), and the news that the desktop has written it anew.

#include <SDL.h>

#include "vcl/DeviceScale.h"

namespace sdl {

// The desktop's scale for a window, as its settings are now; 1 where the desktop sets no resolution, or one
// at or below 96, and on drivers other than X11.
vcl::DeviceScale DisplayScaleOf(SDL_Window* window);

// From now on SDL_SYSWMEVENT brings the X resources' changes, and nothing else (SDL would otherwise queue one
// for every X event). Does nothing on drivers other than X11. `window`: any of the program's.
void WatchDisplayScale(SDL_Window* window);
// Whether an event is the X resources' change, after which the desktop's scale may be another.
bool IsDisplayScaleChange(const SDL_Event& event);

}  // namespace sdl
