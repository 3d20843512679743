#include "web/WebPlatform.h"

#include <emscripten/emscripten.h>

#include "vcl/Forms.h"
#include "web/Page.h"
#include "web/WebSoundDevice.h"
#include "web/WebWindow.h"
#include "winapi/SoundDevice.h"

namespace web {

TSize WebPlatform::TextExtent(const vcl::FontFace& face, const std::string& text) {
  return measure_.TextExtent(face, text);
}

std::unique_ptr<vcl::FormWindow> WebPlatform::ShowWindow(TForm& form) { return std::make_unique<WebWindow>(form); }

void WebPlatform::RunMessageLoop() {
  // The board is on the canvas before the browser takes over, not a frame later.
  Application->PaintChanges();
  emscripten_exit_with_live_runtime();
}

void WebPlatform::ShowErrorBox(const std::string& title, const std::string& message) {
  kordevan_page_show_error(title.c_str(), message.c_str());
}

}  // namespace web

// The page's calls into the program. They are here, beside the platform, so that every program that has
// the platform has them; each is a dispatch, so nothing the program throws unwinds into the page.
extern "C" {

EMSCRIPTEN_KEEPALIVE void kordevan_pointer(int action, int button, int buttons, double x, double y,
                                           int doubleClick) {
  Application->Dispatch([&] {
    if (web::WebWindow* window = web::CurrentWebWindow()) {
      window->HandlePointer(static_cast<web::PointerAction>(action), button, buttons, x, y, doubleClick != 0);
    }
  });
}

// The window's size, the page's zoom or the screen's pixel ratio changed what the board fits in.
EMSCRIPTEN_KEEPALIVE void kordevan_screen_changed() {
  Application->Dispatch([] {
    if (web::WebWindow* window = web::CurrentWebWindow()) window->ScreenChanged();
  });
}

// Fonts arrived that change what the captions measure.
EMSCRIPTEN_KEEPALIVE void kordevan_fonts_changed() {
  Application->Dispatch([] {
    if (web::WebWindow* window = web::CurrentWebWindow()) window->FontsChanged();
  });
}

// The canvas's pixels are gone (its context was restored empty) or may be (the page came back from the
// back/forward cache).
EMSCRIPTEN_KEEPALIVE void kordevan_surface_replaced() {
  Application->Dispatch([] {
    if (web::WebWindow* window = web::CurrentWebWindow()) window->SurfaceReplaced();
  });
}

// The animation frame the window asked for; painting is a dispatch of its own.
EMSCRIPTEN_KEEPALIVE void kordevan_paint_frame() { Application->PaintChanges(); }

// The rest of the program's memory (the recordings) is in, or will not come whole. Their buffers are
// prepared first, so that the word asked for meanwhile, if the sound service still speaks it, starts from
// its own; a page that will have no words says so.
EMSCRIPTEN_KEEPALIVE void kordevan_memory_arrived(int whole) {
  Application->Dispatch([whole] {
    const winapi::SoundDevice* device = winapi::CurrentSoundDevice();
    if (whole && device) web::PrepareRecordings(*device);
    winapi::ResourcesArrived(whole != 0);
    if (!winapi::ResourcesIn()) kordevan_page_show_words_missing();
  });
}

// The page has sound now (the first gesture unlocked it): the recordings are prepared if they are in,
// else once they come.
EMSCRIPTEN_KEEPALIVE void kordevan_audio_unlocked() {
  Application->Dispatch([] {
    const winapi::SoundDevice* device = winapi::CurrentSoundDevice();
    if (device && winapi::ResourcesIn()) web::PrepareRecordings(*device);
  });
}

}
