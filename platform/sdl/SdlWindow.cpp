/*
 * Shows one form in an SDL window and hands mouse input and window events back to it. The
 * constructor creates the window hidden, fits it to the display's scale and shows it only once it
 * has a surface to draw on. Pointer positions are turned from pixels into design units before the
 * form sees them. A paint starts with BeginPaint, which wraps the current window surface in a
 * canvas, and ends with EndPaint, which puts the painted areas on the screen.
 */
#include "sdl/SdlWindow.h"

#include <vector>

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

}  // namespace

SdlWindow::SdlWindow(TForm& form, SdlFonts& fonts) : form_(form), fonts_(fonts) {
  const int position = form.Position == poDesktopCenter ? SDL_WINDOWPOS_CENTERED : SDL_WINDOWPOS_UNDEFINED;
  const int left = form.Position == poDesktopCenter ? position : static_cast<int>(form.Left);
  const int top = form.Position == poDesktopCenter ? position : static_cast<int>(form.Top);
  window_ = SDL_CreateWindow(form.Caption().c_str(), left, top, form.ClientWidth, form.ClientHeight, SDL_WINDOW_HIDDEN);
  if (!window_) throw Exception(std::string("Cannot create the window: ") + SDL_GetError());
  // The desktop's scale is known once there is a window on its display; it is not shown yet.
  scale_ = DisplayScaleOf(window_);
  // The window was created at the design size. At a scale of 1.5, a client area of 400 by 300
  // grows to 600 by 450. It was centred for the smaller size, so a centred form has to be centred
  // again.
  if (!scale_.IsIdentity()) {
    SDL_SetWindowSize(window_, scale_.ToDevice(form.ClientWidth), scale_.ToDevice(form.ClientHeight));
    if (form.Position == poDesktopCenter) SDL_SetWindowPosition(window_, position, position);
  }
  SetProgramIcon(window_);
  SetCursor(crDefault);
  if (!SDL_GetWindowSurface(window_)) {
    // The message is copied before the window is destroyed, as later SDL calls may replace it. The
    // destructor does not run when a constructor throws, so the window is destroyed here.
    const std::string error = SDL_GetError();
    SDL_DestroyWindow(window_);
    throw Exception("Cannot draw in the window: " + error);
  }
  SDL_ShowWindow(window_);
}

SdlWindow::~SdlWindow() {
  for (auto& [cursor, sdlCursor] : cursors_) SDL_FreeCursor(sdlCursor);
  SDL_DestroyWindow(window_);
}

void SdlWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void SdlWindow::SetClientSize(int width, int height) {
  SDL_SetWindowSize(window_, scale_.ToDevice(width), scale_.ToDevice(height));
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
  switch (event.type) {
    case SDL_MOUSEMOTION:
      form_.Input().MouseMove(scale_.DesignAtPixel(event.motion.x), scale_.DesignAtPixel(event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleMouseButton(event.button);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: form_.Close(); break;
        case SDL_WINDOWEVENT_EXPOSED:
        // Nothing is painted here; the form is only marked, and the drawing waits for the next
        // paint.
        case SDL_WINDOWEVENT_SIZE_CHANGED: form_.Invalidate(); break;
        // Another window took the pointer, or the window went out of sight, while a button may be held:
        // the release will come elsewhere, if at all.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: form_.Input().CancelPress(); break;
        default: break;
      }
      break;
    default:
      break;
  }
}

// Buttons other than these three are dropped. SDL counts the presses of a quick series in clicks,
// so 1, 2, 3, 4 reach the form as single, double, single, double.
void SdlWindow::HandleMouseButton(const SDL_MouseButtonEvent& event) {
  TMouseButton button;
  switch (event.button) {
    case SDL_BUTTON_LEFT: button = mbLeft; break;
    case SDL_BUTTON_RIGHT: button = mbRight; break;
    case SDL_BUTTON_MIDDLE: button = mbMiddle; break;
    default: return;
  }
  const int x = scale_.DesignAtPixel(event.x);
  const int y = scale_.DesignAtPixel(event.y);
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    // Every second press of a quick series is a double click, as on the desktop it came from.
    form_.Input().MouseDown(button, x, y, event.clicks % 2 == 0);
  } else {
    form_.Input().MouseUp(button, x, y);
  }
}

vcl::Surface& SdlWindow::BeginPaint() {
  // Asked for at every paint, because SDL invalidates the window surface when the window is
  // resized. The canvas from the previous paint is replaced, so a reference to it must not be
  // kept.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) throw Exception(std::string("Cannot draw in the window: ") + SDL_GetError());
  return canvas_.emplace(surface, fonts_);
}

// The areas are passed to SDL as they are, so they must already be in device pixels, not design
// units.
void SdlWindow::EndPaint(const std::vector<TRect>& areas) {
  std::vector<SDL_Rect> updated;
  for (const TRect& area : areas) updated.push_back({area.Left, area.Top, area.Width(), area.Height()});
  SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
}

}  // namespace sdl
