#pragma once
// Reads back what the backend painted in a form's window.

#include <SDL.h>

#include "sdl/SdlWindow.h"
#include "vcl/Forms.h"

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

inline Rgb ToRgb(TColor color) { return {GetRValue(color), GetGValue(color), GetBValue(color)}; }

class Screen {
 public:
  explicit Screen(TForm& form) : form_(form) {
    form_.Show();
    Refresh();
  }
  // Paints what changed since the last look, as the message loop does after input.
  void Refresh() { Application->PaintChanges(); }

  Rgb At(int x, int y) const {
    SDL_Surface* surface = window().Surface();
    SDL_LockSurface(surface);
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 pixel = 0;
    SDL_memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    SDL_UnlockSurface(surface);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return {r, g, b};
  }

  // How many pixels of a rectangle have the colour.
  int Count(const TRect& area, Rgb color) const {
    int count = 0;
    for (int y = area.Top; y < area.Bottom; y++)
      for (int x = area.Left; x < area.Right; x++) count += At(x, y) == color;
    return count;
  }

 private:
  sdl::SdlWindow& window() const { return *static_cast<sdl::SdlWindow*>(form_.Window()); }
  TForm& form_;
};
