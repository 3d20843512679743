/*
 * Puts a form on the screen in an SDL window, feeds it input and repaints what has changed.
 * HandleEvent converts pointer positions to design units and calls the form, or marks the form
 * invalid; it draws nothing itself. PaintChanges later takes the form's invalid region, lets the
 * form paint each area on the window surface and then updates those parts of the screen. One call
 * can thus cover the changes of several events.
 */
#include "sdl/Window.h"

#include <vector>

#include "sdl/SurfaceCanvas.h"
#include "sdl/WindowIcon.h"
#include "winapi/Resources.h"

namespace sdl {

namespace {

// Only the hand has a shape of its own here; all other cursors fall back to the arrow.
SDL_SystemCursor SystemCursorOf(TCursor cursor) {
  switch (cursor) {
    case crHandPoint: return SDL_SYSTEM_CURSOR_HAND;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// A program without a MAINICON resource is no error: the window is then left without an icon from
// here.
void SetProgramIcon(SDL_Window* window) {
  HRSRC info = FindResourceA(nullptr, "MAINICON", "ICON");
  HGLOBAL icon = info ? LoadResource(nullptr, info) : nullptr;
  if (const void* bytes = icon ? LockResource(icon) : nullptr) SetWindowIcon(window, bytes, SizeofResource(nullptr, info));
}

}  // namespace

Window::Window(TForm& form, TextRenderer& text) : form_(form), text_(text) {
  const int position = form.Position == poDesktopCenter ? SDL_WINDOWPOS_CENTERED : SDL_WINDOWPOS_UNDEFINED;
  const int left = form.Position == poDesktopCenter ? position : static_cast<int>(form.Left);
  const int top = form.Position == poDesktopCenter ? position : static_cast<int>(form.Top);
  window_ = SDL_CreateWindow(form.Caption().c_str(), left, top, form.ClientWidth, form.ClientHeight, SDL_WINDOW_HIDDEN);
  if (!window_) throw Exception(std::string("Cannot create the window: ") + SDL_GetError());
  // The desktop's scale is known once there is a window on its display; it is not shown yet.
  scale_ = DisplayScaleOf(window_);
  // The size given at creation was in design units, so at a scale of 2 a width of 300 becomes 600.
  // Centring has to be repeated because the first one was worked out for the unscaled size.
  if (!scale_.IsIdentity()) {
    SDL_SetWindowSize(window_, scale_.ToDevice(form.ClientWidth), scale_.ToDevice(form.ClientHeight));
    if (form.Position == poDesktopCenter) SDL_SetWindowPosition(window_, position, position);
  }
  SetProgramIcon(window_);
  SetCursor(crDefault);
  if (!SDL_GetWindowSurface(window_)) {
    // SDL holds a single current message per thread, so it is saved before the next SDL call can
    // overwrite it. The window is released by hand since a throwing constructor gets no destructor
    // call.
    const std::string error = SDL_GetError();
    SDL_DestroyWindow(window_);
    throw Exception("Cannot draw in the window: " + error);
  }
  SDL_ShowWindow(window_);
}

Window::~Window() {
  // SDL_FreeCursor ignores null, so an entry whose cursor could not be created needs no check.
  for (auto& [cursor, sdlCursor] : cursors_) SDL_FreeCursor(sdlCursor);
  SDL_DestroyWindow(window_);
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void Window::SetClientSize(int width, int height) {
  SDL_SetWindowSize(window_, scale_.ToDevice(width), scale_.ToDevice(height));
}

// Repeated requests for the current cursor end at the comparison; the first one passes because
// cursor_ is still empty. Each cursor is created once, and a failed creation is remembered as
// null, which leaves the pointer as it was.
void Window::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  auto found = cursors_.find(cursor);
  if (found == cursors_.end()) found = cursors_.emplace(cursor, SDL_CreateSystemCursor(SystemCursorOf(cursor))).first;
  if (found->second) SDL_SetCursor(found->second);
}

void Window::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      // SDL reports the position in device pixels, while the form works in design units: at a
      // scale of 2, pixel 300 becomes 150.
      form_.Input().MouseMove(scale_.ToDesign(event.motion.x), scale_.ToDesign(event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleMouseButton(event.button);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        form_.Close();
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        form_.Invalidate();
      }
      break;
    default:
      break;
  }
}

// Presses and releases share this path, so both use the same button mapping and the same
// conversion. A button without a case is ignored for both.
void Window::HandleMouseButton(const SDL_MouseButtonEvent& event) {
  TMouseButton button;
  switch (event.button) {
    case SDL_BUTTON_LEFT: button = mbLeft; break;
    case SDL_BUTTON_RIGHT: button = mbRight; break;
    case SDL_BUTTON_MIDDLE: button = mbMiddle; break;
    default: return;
  }
  const int x = scale_.ToDesign(event.x);
  const int y = scale_.ToDesign(event.y);
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    // Every second press of a quick series is a double click, as on the desktop it came from.
    form_.Input().MouseDown(button, x, y, event.clicks % 2 == 0);
  } else {
    form_.Input().MouseUp(button, x, y);
  }
}

void Window::PaintChanges() {
  const std::vector<TRect> region = form_.TakeInvalidRegion();
  if (region.empty()) return;
  // Fetched anew for each paint: resizing the window invalidates the surface SDL returned before.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) throw Exception(std::string("Cannot draw in the window: ") + SDL_GetError());
  SurfaceCanvas canvas(surface, text_, scale_);
  std::vector<SDL_Rect> updated;
  for (const TRect& area : region) {
    form_.PaintRegion(canvas, area);
    // The form paints in design units and the canvas does the scaling, but SDL needs the updated
    // area in pixels. At a scale of 2, an area from (10, 10) to (30, 20) becomes a rectangle at
    // (20, 20), 40 wide and 20 high.
    const TRect onScreen = scale_.ToDevice(area);
    updated.push_back({onScreen.Left, onScreen.Top, onScreen.Width(), onScreen.Height()});
  }
  // One update after the loop, so that no area is sent to the screen before all of them are
  // painted.
  SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
}

}  // namespace sdl
