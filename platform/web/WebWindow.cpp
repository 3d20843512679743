#include "web/PageWindow.h"

#include "web/CanvasPainter.h"
#include "web/Page.h"

namespace web {

namespace {

PageWindow* pageWindow = nullptr;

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

PageWindow* CurrentPageWindow() { return pageWindow; }

PageWindow::PageWindow(TForm& form) : form_(form) {
  if (pageWindow) throw Exception("The page shows one form at a time");
  pageWindow = this;
  Attach(form.ClientWidth, form.ClientHeight);
  SetTitle(form.Caption);
  SetCursor(crDefault);
}

PageWindow::~PageWindow() { pageWindow = nullptr; }

void PageWindow::Attach(int width, int height) {
  scale_ = vcl::DeviceScale::FromFactor(kordevan_page_attach(width, height));
}

void PageWindow::SetTitle(const std::string& title) { kordevan_page_set_title(title.c_str()); }

void PageWindow::SetCursor(TCursor cursor) { kordevan_page_set_cursor(CssCursor(cursor)); }

void PageWindow::SetClientSize(int width, int height) {
  // A canvas that changes size loses what was drawn on it.
  Attach(width, height);
  form_.Invalidate();
}

void PageWindow::HandlePointer(PointerAction action, int button, double x, double y, bool doubleClick) {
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
    case PointerAction::Cancel:
      // The browser took the pointer over (a system gesture): the press ends nowhere, so it clicks nothing.
      if (ButtonOf(button, mouseButton)) form_.Input().MouseUp(mouseButton, -1, -1);
      break;
  }
  PaintChanges(false);
}

void PageWindow::CollectChanges() {
  for (const TRect& area : form_.TakeInvalidRegion()) pending_.push_back(area);
}

void PageWindow::PaintChanges(bool now) {
  CollectChanges();
  if (pending_.empty()) return;
  if (now) {
    PaintFrame();
  } else if (!frameRequested_) {
    // A burst of input paints once, in the next frame; an idle page asks for none.
    frameRequested_ = true;
    kordevan_page_request_frame();
  }
}

void PageWindow::PaintFrame() {
  frameRequested_ = false;
  CollectChanges();
  CanvasPainter canvas(scale_);
  for (const TRect& area : pending_) form_.PaintRegion(canvas, area);
  pending_.clear();
  if (!firstFramePainted_) {
    firstFramePainted_ = true;
    kordevan_page_first_frame();
  }
}

}  // namespace web
