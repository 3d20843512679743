#pragma once
// The X11 (or Wayland) window that shows a form: its client area, painted in software on the window
// surface at the desktop's scale, with the form's title, the program's icon and the cursor of the
// control under the pointer. Its input goes to the form's dispatcher in design units.

#include <SDL.h>

#include <map>
#include <optional>

#include "sdl/DisplayScale.h"
#include "sdl/SdlCanvas.h"
#include "sdl/SdlFonts.h"
#include "vcl/Forms.h"
#include "vcl/Platform.h"

namespace sdl {

class SdlWindow : public vcl::FormWindow {
 public:
  SdlWindow(TForm& form, SdlFonts& fonts);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void SetTitle(const std::string& title) override;
  void SetCursor(TCursor cursor) override;
  void SetClientSize(int width, int height) override;
  vcl::DeviceScale Scale() const override { return scale_; }
  vcl::Surface& BeginPaint() override;
  void EndPaint(const std::vector<TRect>& areas) override;

  Uint32 Id() const { return SDL_GetWindowID(window_); }
  SDL_Window* Handle() const { return window_; }
  // Delivers one event addressed to this window to the form.
  void HandleEvent(const SDL_Event& event);
  SDL_Surface* Surface() const { return SDL_GetWindowSurface(window_); }

 private:
  void HandleMouseButton(const SDL_MouseButtonEvent& event);

  TForm& form_;
  SdlFonts& fonts_;
  SDL_Window* window_;
  vcl::DeviceScale scale_;
  std::optional<SdlCanvas> canvas_;
  std::map<TCursor, SDL_Cursor*> cursors_;
  std::optional<TCursor> cursor_;
};

}  // namespace sdl
