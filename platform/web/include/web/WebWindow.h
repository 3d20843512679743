#pragma once
// The page's canvas as the window that shows a form: its client area at the scale that fits the page, times
// the device's pixel ratio, fitted anew when the screen changes; the page's title as the caption, the
// canvas's CSS cursor, the canvas's pointer input, and painting in the browser's animation frames.

#include "vcl/DeviceScale.h"
#include "vcl/Forms.h"
#include "vcl/Platform.h"
#include "web/WebSurface.h"

namespace web {

// What the page reports of a pointer: mouse and touch alike.
enum class PointerAction { Move = 0, Down = 1, Up = 2, Cancel = 3 };

class WebWindow final : public vcl::FormWindow {
 public:
  explicit WebWindow(TForm& form);
  ~WebWindow() override;
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  void SetTitle(const std::string& title) override;
  void SetCursor(TCursor cursor) override;
  void SetClientSize(int width, int height) override;
  vcl::DeviceScale Scale() const override { return scale_; }
  // A burst of input paints once, in the next animation frame; an idle page asks for none.
  void PaintRequested() override;
  vcl::Surface& BeginPaint() override { return surface_; }
  void EndPaint(const std::vector<TRect>& areas) override;

  // A pointer event at a point of the canvas in its backing-store pixels. A press's or a release's
  // `button` is 0 (primary), 1 (middle) or 2 (secondary), and `buttons` the bits of those held after the
  // event (1 primary, 2 secondary, 4 middle), as the page numbers them.
  void HandlePointer(PointerAction action, int button, int buttons, double x, double y, bool doubleClick);
  // The page's area or the screen's pixel ratio changed: the canvas is fitted to it and, at a new scale,
  // the form is told (TForm::ScaleChanged), which has it painted anew at once; what it shows (a panel
  // held or lit) is the form's, and stays.
  void ScreenChanged();
  // Fonts arrived that measure the captions anew: the form is painted again with them.
  void FontsChanged();
  // The canvas lost what was drawn on it (its context was restored empty), or may have (the page came
  // back from the back/forward cache): the whole form is painted again at once.
  void SurfaceReplaced();

 private:
  // Scales the client area to fit the page and sizes the canvas to it.
  void Fit();

  TForm& form_;
  int clientWidth_;
  int clientHeight_;
  vcl::DeviceScale scale_;
  WebSurface surface_;
  bool firstFramePainted_ = false;
};

// The window the page's events go to; none before the form is shown or once it is closed.
WebWindow* CurrentWebWindow();

}  // namespace web
