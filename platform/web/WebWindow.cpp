#include "web/WebWindow.h"

#include "web/Page.h"
#include "winapi/SoundDevice.h"

namespace web {

namespace {

WebWindow* webWindow = nullptr;

const char* CssCursor(TCursor cursor) {
  switch (cursor) {
    case crHandPoint: return "pointer";
    default: return "default";
  }
}

// The layer's buttons from the page's numbering.
bool ButtonOf(int button, TMouseButton& result) {
  switch (button) {
    case 0: result = mbLeft; return true;
    case 1: result = mbMiddle; return true;
    case 2: result = mbRight; return true;
    default: return false;
  }
}

// The layer's held buttons from the page's `buttons` bits: 1 primary, 2 secondary, 4 middle.
TShiftState HeldButtons(int buttons) {
  TShiftState held;
  if (buttons & 1) held << ssLeft;
  if (buttons & 2) held << ssRight;
  if (buttons & 4) held << ssMiddle;
  return held;
}

}  // namespace

WebWindow* CurrentWebWindow() { return webWindow; }

WebWindow::WebWindow(TForm& form) : form_(form), clientWidth_(form.ClientWidth), clientHeight_(form.ClientHeight) {
  if (webWindow) throw Exception("The page shows one form at a time");
  webWindow = this;
  kordevan_page_attach();
  // The board answers input while the recordings are still on their way; only a word waits for them.
  if (kordevan_page_await_memory()) winapi::HoldSoundsUntilResourcesArrive();
  Fit();
  SetTitle(form.Caption);
  SetCursor(crDefault);
}

WebWindow::~WebWindow() { webWindow = nullptr; }

void WebWindow::Fit() {
  scale_ = vcl::DeviceScale::FromFactor(kordevan_page_fit(clientWidth_, clientHeight_));
  kordevan_page_size_canvas(scale_.ToDevice(clientWidth_), scale_.ToDevice(clientHeight_));
}

void WebWindow::ScreenChanged() {
  const vcl::DeviceScale before = scale_;
  Fit();
  // At a new scale the layer has the canvas refitted and painted at once (a canvas given a new size is
  // cleared, and no frame may show it empty); the same scale (a board at its largest, re-centred) keeps
  // what is on the canvas.
  if (scale_ != before) form_.ScaleChanged();
}

void WebWindow::FontsChanged() { form_.FontFacesChanged(); }

void WebWindow::SetTitle(const std::string& title) { kordevan_page_set_title(title.c_str()); }

void WebWindow::SetCursor(TCursor cursor) { kordevan_page_set_cursor(CssCursor(cursor)); }

void WebWindow::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  // A canvas that changes size loses what was drawn on it.
  Fit();
  form_.SurfaceReplaced();
}

void WebWindow::PaintRequested() { kordevan_page_request_frame(); }

void WebWindow::EndPaint(const std::vector<TRect>& areas) {
  // The canvas shows what is drawn on it as it is drawn; only the board's first frame is worth a mark.
  if (areas.empty() || firstFramePainted_) return;
  firstFramePainted_ = true;
  kordevan_page_first_frame();
}

void WebWindow::SurfaceReplaced() { form_.SurfaceReplaced(); }

void WebWindow::HandlePointer(PointerAction action, int button, int buttons, double x, double y, bool doubleClick) {
  const int designX = scale_.DesignAtPixel(x);
  const int designY = scale_.DesignAtPixel(y);
  const TShiftState held = HeldButtons(buttons);
  TMouseButton mouseButton = mbLeft;
  vcl::InputDispatcher& input = form_.Input();
  switch (action) {
    case PointerAction::Move: input.MouseMove(designX, designY, held); break;
    // A button the layer has no name for (a pen's eraser, a mouse's back button) still moves the pointer
    // and changes what is held.
    case PointerAction::Down:
      if (ButtonOf(button, mouseButton)) {
        input.MouseDown(mouseButton, designX, designY, doubleClick, held);
      } else {
        input.MouseMove(designX, designY, held);
      }
      break;
    case PointerAction::Up:
      if (ButtonOf(button, mouseButton)) {
        input.MouseUp(mouseButton, designX, designY, held);
      } else {
        input.MouseMove(designX, designY, held);
      }
      break;
    // The browser took the pointer over (a system gesture, a scroll), or the page lost it: the press
    // clicks nothing.
    case PointerAction::Cancel: input.CancelPress(); break;
  }
}

}  // namespace web
