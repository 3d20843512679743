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

void WebWindow::HandlePointer(PointerAction action, int button, double x, double y, bool doubleClick) {
  const int designX = scale_.DesignAtPixel(x);
  const int designY = scale_.DesignAtPixel(y);
  TMouseButton mouseButton = mbLeft;
  switch (action) {
    case PointerAction::Move: form_.Input().MouseMove(designX, designY, buttonsDown_); break;
    case PointerAction::Down:
      if (!ButtonOf(button, mouseButton)) break;
      buttonsDown_ << vcl::HeldState(mouseButton);
      form_.Input().MouseDown(mouseButton, designX, designY, doubleClick, buttonsDown_);
      break;
    case PointerAction::Up:
      if (!ButtonOf(button, mouseButton)) break;
      buttonsDown_ >> vcl::HeldState(mouseButton);
      form_.Input().MouseUp(mouseButton, designX, designY, buttonsDown_);
      break;
    // The browser took the pointer over (a system gesture, a scroll): the press clicks nothing.
    case PointerAction::Cancel:
      buttonsDown_ = TShiftState();
      form_.Input().CancelPress();
      break;
  }
}

}  // namespace web
