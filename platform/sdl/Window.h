#pragma once
// The X11 (or Wayland) window that shows a form: its client area, painted in software on the window
// surface at the desktop's scale, with the form's title, the program's icon and the cursor of the
// control under the pointer.

#include <SDL.h>

#include <map>
#include <optional>

#include "sdl/DisplayScale.h"
#include "sdl/TextRenderer.h"
#include "vcl/Forms.h"
#include "vcl/Platform.h"

namespace sdl {

class Window : public vcl::FormWindow {
 public:
  Window(TForm& form, TextRenderer& text);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void SetTitle(const std::string& title) override;
  void SetCursor(TCursor cursor) override;
  void SetClientSize(int width, int height) override;

  Uint32 Id() const { return SDL_GetWindowID(window_); }
  // Delivers one event addressed to this window to the form.
  void HandleEvent(const SDL_Event& event);
  // Paints whatever part of the form changed since the last paint and puts it on screen.
  void PaintChanges();
  SDL_Surface* Surface() const { return SDL_GetWindowSurface(window_); }
  const vcl::DeviceScale& Scale() const { return scale_; }

 private:
  void HandleMouseButton(const SDL_MouseButtonEvent& event);

  TForm& form_;
  TextRenderer& text_;
  SDL_Window* window_;
  vcl::DeviceScale scale_;
  std::map<TCursor, SDL_Cursor*> cursors_;
  std::optional<TCursor> cursor_;
};

}  // namespace sdl
