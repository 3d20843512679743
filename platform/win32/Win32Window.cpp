#include "win32/Win32Window.h"

#include <windowsx.h>

#include <utility>

#include "win32/SystemError.h"
#include "win32/Utf16.h"

namespace win32 {

namespace {

// The outside of a tool window: a small caption with a close box only, a frame that does not resize,
// and (which a tool window lacks unless asked) a taskbar button.
DWORD StyleOf(TFormBorderStyle border) { return border == bsToolWindow ? WS_CAPTION | WS_SYSMENU : WS_POPUP; }
DWORD ExtendedStyleOf(TFormBorderStyle border) {
  return border == bsToolWindow ? WS_EX_TOOLWINDOW | WS_EX_APPWINDOW : WS_EX_APPWINDOW;
}

ATOM RegisterFormClass(WNDPROC windowProc) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // Double clicks arrive as messages of their own only for a class that asks for them.
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"KordevanForm";
  const ATOM registered = RegisterClassExW(&windowClass);
  if (!registered) ThrowLastError("Cannot register the window class");
  return registered;
}

HCURSOR CursorOf(TCursor cursor) {
  switch (cursor) {
    case crHandPoint: return LoadCursorW(nullptr, IDC_HAND);
    default: return LoadCursorW(nullptr, IDC_ARROW);
  }
}

RECT ToRect(const TRect& rect) { return {rect.Left, rect.Top, rect.Right, rect.Bottom}; }

// The layer's buttons in the key state a mouse message carries.
TShiftState HeldButtons(WPARAM keys) {
  TShiftState held;
  if (keys & MK_LBUTTON) held << ssLeft;
  if (keys & MK_RBUTTON) held << ssRight;
  if (keys & MK_MBUTTON) held << ssMiddle;
  return held;
}

}  // namespace

Win32Window::Win32Window(TForm& form, Win32Fonts& fonts, const DpiFunctions& dpi)
    : form_(form), fonts_(fonts), dpi_(dpi), icons_(dpi) {
  static const ATOM formClass = RegisterFormClass(&WindowProc);
  const TFormBorderStyle border = form.BorderStyle;
  // Created where it belongs at the design's size, then sized for the DPI of the monitor it is on.
  RECT place = ScreenRect();
  handle_ = CreateWindowExW(ExtendedStyleOf(border), MAKEINTATOM(formClass), Utf16(form.Caption()).c_str(),
                            StyleOf(border), place.left, place.top, place.right - place.left,
                            place.bottom - place.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!handle_) ThrowLastError("Cannot create the window");
  SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  try {
    scale_ = vcl::DeviceScale(static_cast<int>(dpi_.DpiForWindow(handle_)));
    if (scale_.PixelsPerInch() != TFont::PixelsPerInch) {
      place = ScreenRect();
      SetWindowPos(handle_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
    icons_.Apply(handle_, scale_.PixelsPerInch());
    FitBuffer();
  } catch (...) {
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
    throw;
  }
  ::ShowWindow(handle_, SW_SHOW);
}

Win32Window::~Win32Window() {
  // Whatever the system still sends while the window goes no longer reaches this object.
  SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
  DestroyWindow(handle_);
}

RECT Win32Window::ScreenRect() const {
  const int width = scale_.ToDevice(form_.Width);
  const int height = scale_.ToDevice(form_.Height);
  int left = form_.Left;
  int top = form_.Top;
  if (form_.Position == poDesktopCenter) {
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
      work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    left = work.left + (work.right - work.left - width) / 2;
    top = work.top + (work.bottom - work.top - height) / 2;
  }
  return {left, top, left + width, top + height};
}

void Win32Window::SetTitle(const std::string& title) { SetWindowTextW(handle_, Utf16(title).c_str()); }

void Win32Window::SetClientSize(int /*width*/, int /*height*/) {
  if (suggestedPlace_) {
    const RECT place = *std::exchange(suggestedPlace_, std::nullopt);
    SetWindowPos(handle_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    const RECT place = ScreenRect();
    SetWindowPos(handle_, nullptr, 0, 0, place.right - place.left, place.bottom - place.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // A window whose size did not change gets no WM_SIZE, and its buffer may be at another DPI.
  FitBuffer();
}

void Win32Window::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  // The layer sets the cursor as the pointer moves; WM_SETCURSOR keeps it from then on.
  ::SetCursor(CursorOf(cursor));
}

LRESULT CALLBACK Win32Window::WindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
  if (!window) return DefWindowProcW(handle, message, wParam, lParam);
  LRESULT result = 0;
  Application->Dispatch([&] { result = window->HandleMessage(message, wParam, lParam); });
  return result;
}

LRESULT Win32Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE: HandleMouseMove(wParam, lParam); return 0;
    case WM_LBUTTONDOWN: HandleButton(mbLeft, true, false, wParam, lParam); return 0;
    case WM_LBUTTONDBLCLK: HandleButton(mbLeft, true, true, wParam, lParam); return 0;
    case WM_LBUTTONUP: HandleButton(mbLeft, false, false, wParam, lParam); return 0;
    case WM_RBUTTONDOWN: HandleButton(mbRight, true, false, wParam, lParam); return 0;
    case WM_RBUTTONDBLCLK: HandleButton(mbRight, true, true, wParam, lParam); return 0;
    case WM_RBUTTONUP: HandleButton(mbRight, false, false, wParam, lParam); return 0;
    case WM_MBUTTONDOWN: HandleButton(mbMiddle, true, false, wParam, lParam); return 0;
    case WM_MBUTTONDBLCLK: HandleButton(mbMiddle, true, true, wParam, lParam); return 0;
    case WM_MBUTTONUP: HandleButton(mbMiddle, false, false, wParam, lParam); return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse, or the system cancelled the mode (WM_CANCELMODE, when a dialog
      // comes up), while the window held it for a press: the release will never come here. The window's
      // own release of the capture, once every button is up, ends no press.
      if (reinterpret_cast<HWND>(lParam) != handle_) form_.Input().CancelPress();
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) != HTCLIENT) break;
      ::SetCursor(CursorOf(cursor_));
      return TRUE;
    case WM_ERASEBKGND:
      // The buffer covers every pixel: erasing first would only flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(handle_, &paint);
      buffer_.CopyTo(dc, paint.rcPaint);
      ::EndPaint(handle_, &paint);
      return 0;
    }
    case WM_SIZE: FitBuffer(); return 0;
    case WM_DPICHANGED:
      ChangeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CLOSE:
      form_.Close();
      // A close the system sends arrives inside GetMessage, which would wait on: a null message lets the
      // loop see that the application has ended.
      if (Application->Terminated()) PostMessageW(nullptr, WM_NULL, 0, 0);
      return 0;
    default: break;
  }
  return DefWindowProcW(handle_, message, wParam, lParam);
}

void Win32Window::HandleMouseMove(WPARAM keys, LPARAM position) {
  const POINT point{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  const TShiftState held = HeldButtons(keys);
  // The system also sends a move where there was none (when the capture ends, for one); taken for a move,
  // it would repaint the hover colours over the flash of the click that has just happened.
  if (pointer_ && pointer_->x == point.x && pointer_->y == point.y && held == pointerButtons_) return;
  pointer_ = point;
  pointerButtons_ = held;
  form_.Input().MouseMove(scale_.DesignAtPixel(point.x), scale_.DesignAtPixel(point.y), held);
  ReleaseCaptureIfNoneHeld(held);
}

void Win32Window::HandleButton(TMouseButton button, bool down, bool doubleClick, WPARAM keys, LPARAM position) {
  const POINT point{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  const TShiftState held = HeldButtons(keys);
  pointer_ = point;
  pointerButtons_ = held;
  const int x = scale_.DesignAtPixel(point.x);
  const int y = scale_.DesignAtPixel(point.y);
  if (down) {
    // The control that got the press keeps the mouse, even outside the window, until every button is up.
    if (GetCapture() != handle_) SetCapture(handle_);
    form_.Input().MouseDown(button, x, y, doubleClick, held);
    return;
  }
  form_.Input().MouseUp(button, x, y, held);
  ReleaseCaptureIfNoneHeld(held);
}

void Win32Window::ReleaseCaptureIfNoneHeld(TShiftState held) {
  if (held == TShiftState() && GetCapture() == handle_) ReleaseCapture();
}

void Win32Window::ChangeDpi(int dpi, const RECT& suggested) {
  scale_ = vcl::DeviceScale(dpi);
  pointer_.reset();
  icons_.Apply(handle_, dpi);
  suggestedPlace_ = suggested;
  form_.ScaleChanged();
  // A closed form refits nothing: the suggestion must not place a later refit.
  suggestedPlace_.reset();
}

void Win32Window::FitBuffer() {
  RECT client{};
  GetClientRect(handle_, &client);
  const bool fits = buffer_.Width() == client.right && buffer_.Height() == client.bottom;
  if (fits && bufferDpi_ == scale_.PixelsPerInch()) return;
  buffer_.Resize(handle_, client.right, client.bottom);
  bufferDpi_ = scale_.PixelsPerInch();
  form_.SurfaceReplaced();
}

TSize Win32Window::ClientExtent() const {
  RECT client{};
  GetClientRect(handle_, &client);
  return {scale_.DesignCovering(client.right), scale_.DesignCovering(client.bottom)};
}

vcl::Surface& Win32Window::BeginPaint() { return surface_.emplace(buffer_.Dc(), fonts_); }

void Win32Window::EndPaint(const std::vector<TRect>& areas) {
  surface_.reset();
  for (const TRect& area : areas) {
    const RECT onScreen = ToRect(area);
    InvalidateRect(handle_, &onScreen, FALSE);
  }
}

}  // namespace win32
