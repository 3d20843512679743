#include "web/WebPlatform.h"

#include <emscripten/emscripten.h>

#include "vcl/Forms.h"
#include "web/CanvasPainter.h"
#include "web/Page.h"
#include "web/PageWindow.h"
#include "web/WebSoundDevice.h"

namespace vcl {

std::unique_ptr<Platform> CreatePlatform() { return std::make_unique<web::WebPlatform>(); }

std::string ProgramName() { return "kordevan"; }

}  // namespace vcl

namespace web {

namespace {

// Whatever the page calls in for runs as an event handler: an exception is shown and the page goes on.
template <typename Handler>
void FromPage(Handler&& handler) {
  try {
    handler();
  } catch (Exception& exception) {
    Application->ShowException(&exception);
  }
}

}  // namespace

TSize WebPlatform::TextExtent(const std::string& text, const TFont& font) {
  return MeasureText(text, font, TFont::PixelsPerInch);
}

std::unique_ptr<vcl::FormWindow> WebPlatform::ShowWindow(TForm& form) { return std::make_unique<PageWindow>(form); }

void WebPlatform::RunMessageLoop() {
  if (PageWindow* window = CurrentPageWindow()) window->PaintChanges(true);
  emscripten_exit_with_live_runtime();
}

void WebPlatform::ShowErrorBox(const std::string& title, const std::string& message) {
  kordevan_page_show_error(title.c_str(), message.c_str());
}

}  // namespace web

// The page's calls into the program.
extern "C" {

EMSCRIPTEN_KEEPALIVE void kordevan_pointer(int action, int button, double x, double y, int doubleClick) {
  web::FromPage([&] {
    if (web::PageWindow* window = web::CurrentPageWindow()) {
      window->HandlePointer(static_cast<web::PointerAction>(action), button, x, y, doubleClick != 0);
    }
  });
}

EMSCRIPTEN_KEEPALIVE void kordevan_paint_frame() {
  web::FromPage([] {
    if (web::PageWindow* window = web::CurrentPageWindow()) window->PaintFrame();
  });
}

// The page has sound now (the first gesture unlocked it).
EMSCRIPTEN_KEEPALIVE void kordevan_audio_unlocked() { web::PrepareRecordings(); }

}
