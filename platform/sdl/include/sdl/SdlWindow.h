#pragma once
// The X11 or Wayland window that shows a form: its client area, painted in software at the desktop's
// scale (Xft.dpi on X11, the output's scale on Wayland) and shown by the driver's presenter, with the
// form's title, the program's icon and the cursor of the control under the pointer. Its input goes to
// the form's dispatcher in design units; a change of its scale (a move to an output of another scale)
// goes to the form, which refits and repaints it.

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>

#include "sdl/DisplayScale.h"
#include "sdl/SdlFonts.h"
#include "sdl/SdlSurface.h"
#include "sdl/WindowPresenter.h"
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
  // What the form is painted on, at the window's pixel size.
  SDL_Surface* Surface() const { return presenter_->Canvas(); }
  // Takes the scale the window is shown at now; a new one goes to the form, which has the window refitted
  // and painted again. Returns whether the scale was a new one.
  bool FollowScale();

 private:
  void HandleMouseButton(const SDL_MouseButtonEvent& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  // The scale the window is shown at now: the desktop's resolution times the driver's pixels per unit.
  vcl::DeviceScale ScaleNow() const;
  TSize PixelSize() const;

  TForm& form_;
  SdlFonts& fonts_;
  SDL_Window* window_;
  std::unique_ptr<WindowPresenter> presenter_;
  vcl::DeviceScale scale_;
  std::optional<SdlSurface> surface_;
  // The size in pixels of what the window last showed.
  TSize paintedSize_;
  std::map<TCursor, SDL_Cursor*> cursors_;
  std::optional<TCursor> cursor_;
  // The buttons of SDL's mouse that are down as of the last event handled, as SDL_BUTTON masks.
  Uint32 buttonState_ = 0;
};

}  // namespace sdl
