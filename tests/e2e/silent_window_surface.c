/* Preloaded into the program: a video driver that makes no software surface for a window and says
   nothing about why, as some of SDL's drivers fail. */

#include <SDL.h>

SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) {
  (void)window;
  return NULL;
}
