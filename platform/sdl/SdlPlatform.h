#pragma once
// The platform on SDL: the display, the windows, the text renderer and the message loop.

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>

#include "sdl/TextRenderer.h"
#include "sdl/Window.h"
#include "vcl/Platform.h"

namespace sdl {

class SdlPlatform : public vcl::Platform {
 public:
  // Opens the display; throws Exception when there is none, rather than run on an invisible one.
  SdlPlatform();
  ~SdlPlatform() override;

  TSize TextExtent(const std::string& text, const TFont& font) override;
  std::unique_ptr<vcl::FormWindow> ShowWindow(TForm& form) override;
  void RunMessageLoop() override;
  void ShowErrorBox(const std::string& title, const std::string& message) override;

  // Delivers one event as the loop would; the loop paints once the pending events are handled.
  void HandleEvent(const SDL_Event& event);
  // Paints what changed in every window.
  void PaintChanges();

 private:
  class TrackedWindow;
  TextRenderer& Text();

  std::optional<TextRenderer> text_;
  std::map<Uint32, Window*> windows_;
};

}  // namespace sdl
