#include "sdl/SdlWindow.h"

#include <string>
#include <vector>

#include "sdl/SdlError.h"
#include "sdl/WindowIcon.h"
#include "winapi/Resources.h"

namespace sdl {

namespace {

// Any cursor without a case of its own, crDefault included, shows as the arrow.
SDL_SystemCursor SystemCursorOf(TCursor cursor) {
  switch (cursor) {
    case crHandPoint: return SDL_SYSTEM_CURSOR_HAND;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// Each step depends on the one before; when the resource is not found or cannot be loaded, the
// window simply gets no icon from here and no error is raised.
void SetProgramIcon(SDL_Window* window) {
  HRSRC info = FindResourceA(nullptr, "MAINICON", "ICON");
  HGLOBAL icon = info ? LoadResource(nullptr, info) : nullptr;
  if (const void* bytes = icon ? LockResource(icon) : nullptr) SetWindowIcon(window, bytes, SizeofResource(nullptr, info));
}

// The layer's buttons in a state of SDL's mouse.
TShiftState HeldButtons(Uint32 state) {
  TShiftState held;
  if (state & SDL_BUTTON_LMASK) held << ssLeft;
  if (state & SDL_BUTTON_RMASK) held << ssRight;
  if (state & SDL_BUTTON_MMASK) held << ssMiddle;
  return held;
}

}  // namespace

SdlWindow::SdlWindow(TForm& form, SdlFonts& fonts) : form_(form), fonts_(fonts) {
  const int position = form.Position == poDesktopCenter ? SDL_WINDOWPOS_CENTERED : SDL_WINDOWPOS_UNDEFINED;
  const int left = form.Position == poDesktopCenter ? position : static_cast<int>(form.Left);
  const int top = form.Position == poDesktopCenter ? position : static_cast<int>(form.Top);
  SDL_ClearError();
  // High DPI allowed: on Wayland the window then has the output's scale in pixels per unit of its size.
  window_ = SDL_CreateWindow(form.Caption().c_str(), left, top, form.ClientWidth, form.ClientHeight,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    const char* driver = SDL_GetCurrentVideoDriver();
    throw Exception("Cannot create the window: " +
                    SdlReason(std::string("SDL's ") + (driver ? driver : "") + " video driver made no window of " +
                              std::to_string(form.ClientWidth) + " x " + std::to_string(form.ClientHeight)));
  }
  try {
    presenter_ = CreatePresenter(window_);
  } catch (...) {
    SDL_DestroyWindow(window_);
    throw;
  }
  // The desktop's scale is known once there is a window on its display; it is not shown yet.
  scale_ = ScaleNow();
  if (!scale_.IsIdentity()) {
    SetClientSize(form.ClientWidth, form.ClientHeight);
    if (form.Position == poDesktopCenter) SDL_SetWindowPosition(window_, position, position);
  }
  SetProgramIcon(window_);
  SetCursor(crDefault);
  SDL_ShowWindow(window_);
}

SdlWindow::~SdlWindow() {
  presenter_.reset();
  for (auto& [cursor, sdlCursor] : cursors_) SDL_FreeCursor(sdlCursor);
  SDL_DestroyWindow(window_);
}

vcl::DeviceScale SdlWindow::ScaleNow() const {
  return vcl::DeviceScale::FromFactor(DisplayScaleOf(window_).Factor() * presenter_->PixelRatio());
}

bool SdlWindow::FollowScale() {
  const vcl::DeviceScale scale = ScaleNow();
  if (scale == scale_) return false;
  scale_ = scale;
  form_.ScaleChanged();
  return true;
}

void SdlWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void SdlWindow::SetClientSize(int width, int height) {
  // In the window's units: pixels on X11, the compositor's units on Wayland.
  const int ratio = presenter_->PixelRatio();
  SDL_SetWindowSize(window_, scale_.ToDevice(width) / ratio, scale_.ToDevice(height) / ratio);
}

// cursor_ starts empty, so the constructor's first call gets past the comparison. SDL cursors are
// made on first use and kept until the window is destroyed. One that could not be made is kept as
// null: it is not tried again, and the pointer keeps its previous shape.
void SdlWindow::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  auto found = cursors_.find(cursor);
  if (found == cursors_.end()) found = cursors_.emplace(cursor, SDL_CreateSystemCursor(SystemCursorOf(cursor))).first;
  if (found->second) SDL_SetCursor(found->second);
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
  const int ratio = presenter_->PixelRatio();
  switch (event.type) {
    case SDL_MOUSEMOTION:
      buttonState_ = event.motion.state;
      form_.Input().MouseMove(scale_.DesignAtPixel(event.motion.x * ratio),
                              scale_.DesignAtPixel(event.motion.y * ratio), HeldButtons(buttonState_));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleMouseButton(event.button);
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    default:
      break;
  }
}

void SdlWindow::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: form_.Close(); break;
    // What the window showed may be gone: the whole board is painted again.
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: form_.Invalidate(); break;
    // A new size may come with a new scale (an output of another scale on Wayland), for which the form
    // has the window refitted and painted anew; at the same scale, a size the refit brought is a buffer of
    // a new size, which the form paints whole.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (!FollowScale() && PixelSize() != paintedSize_) form_.SurfaceReplaced();
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: FollowScale(); break;
    // libdecor draws its title bar anew, active or not, as the window gains or loses the focus.
    case SDL_WINDOWEVENT_FOCUS_GAINED: presenter_->ShowAgain(); break;
    // Another window took the pointer, or the window went out of sight, while a button may be held:
    // the release will come elsewhere, if at all.
    case SDL_WINDOWEVENT_FOCUS_LOST:
      presenter_->ShowAgain();
      form_.Input().CancelPress();
      break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: form_.Input().CancelPress(); break;
    default: break;
  }
}

void SdlWindow::HandleMouseButton(const SDL_MouseButtonEvent& event) {
  // A button event carries only its own button. SDL_GetMouseState would tell the state after every event
  // queued so far, not as of this one: the state as of this event is the last one a move reported,
  // changed by the buttons that went down or up since.
  if (event.state == SDL_PRESSED) {
    buttonState_ |= SDL_BUTTON(event.button);
  } else {
    buttonState_ &= ~SDL_BUTTON(event.button);
  }
  TMouseButton button;
  switch (event.button) {
    case SDL_BUTTON_LEFT: button = mbLeft; break;
    case SDL_BUTTON_RIGHT: button = mbRight; break;
    case SDL_BUTTON_MIDDLE: button = mbMiddle; break;
    default: return;
  }
  // SDL gives the pointer in window units: pixels on X11, the compositor's units on Wayland.
  const int ratio = presenter_->PixelRatio();
  const int x = scale_.DesignAtPixel(event.x * ratio);
  const int y = scale_.DesignAtPixel(event.y * ratio);
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    // Every second press of a quick series is a double click, as on the desktop it came from.
    form_.Input().MouseDown(button, x, y, event.clicks % 2 == 0, HeldButtons(buttonState_));
  } else {
    form_.Input().MouseUp(button, x, y, HeldButtons(buttonState_));
  }
}

TSize SdlWindow::PixelSize() const {
  TSize size;
  SDL_GetWindowSizeInPixels(window_, &size.cx, &size.cy);
  return size;
}

vcl::Surface& SdlWindow::BeginPaint() {
  SDL_Surface* canvas = presenter_->Canvas();
  paintedSize_ = {canvas->w, canvas->h};
  return surface_.emplace(canvas, fonts_);
}

void SdlWindow::EndPaint(const std::vector<TRect>& areas) { presenter_->Present(areas); }

}  // namespace sdl
