#include "web/WebWindow.h"

#include "web/Page.h"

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

WebWindow::WebWindow(TForm& form) : form_(form) {
  if (webWindow) throw Exception("The page shows one form at a time");
  webWindow = this;
  Attach(form.ClientWidth, form.ClientHeight);
  SetTitle(form.Caption);
  SetCursor(crDefault);
}

WebWindow::~WebWindow() { webWindow = nullptr; }

void WebWindow::Attach(int width, int height) {
  scale_ = vcl::DeviceScale::FromFactor(kordevan_page_attach(width, height));
}

void WebWindow::SetTitle(const std::string& title) { kordevan_page_set_title(title.c_str()); }

void WebWindow::SetCursor(TCursor cursor) { kordevan_page_set_cursor(CssCursor(cursor)); }

void WebWindow::SetClientSize(int width, int height) {
  // A canvas that changes size loses what was drawn on it.
  Attach(width, height);
  form_.Invalidate();
}

void WebWindow::PaintRequested() { kordevan_page_request_frame(); }

void WebWindow::EndPaint(const std::vector<TRect>& areas) {
  // The canvas shows what is drawn on it as it is drawn; only the board's first frame is worth a mark.
  if (areas.empty() || firstFramePainted_) return;
  firstFramePainted_ = true;
  kordevan_page_first_frame();
}

void WebWindow::HandlePointer(PointerAction action, int button, double x, double y, bool doubleClick) {
  const int designX = scale_.ToDesign(x);
  const int designY = scale_.ToDesign(y);
  TMouseButton mouseButton = mbLeft;
  switch (action) {
    case PointerAction::Move: form_.Input().MouseMove(designX, designY); break;
    case PointerAction::Down:
      if (ButtonOf(button, mouseButton)) form_.Input().MouseDown(mouseButton, designX, designY, doubleClick);
      break;
    case PointerAction::Up:
      if (ButtonOf(button, mouseButton)) form_.Input().MouseUp(mouseButton, designX, designY);
      break;
    // The browser took the pointer over (a system gesture, a scroll): the press clicks nothing.
    case PointerAction::Cancel: form_.Input().CancelPress(); break;
  }
}

}  // namespace web
