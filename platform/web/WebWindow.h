#pragma once
// The page's canvas as the window that shows a form: its client area at the device's pixel ratio, the
// page's title as the caption, the canvas's CSS cursor, and the canvas's pointer input.

#include <vector>

#include "vcl/DeviceScale.h"
#include "vcl/Forms.h"
#include "vcl/Platform.h"

namespace web {

// What the page reports of a pointer: mouse and touch alike.
enum class PointerAction { Move = 0, Down = 1, Up = 2, Cancel = 3 };

class PageWindow : public vcl::FormWindow {
 public:
  explicit PageWindow(TForm& form);
  ~PageWindow() override;
  PageWindow(const PageWindow&) = delete;
  PageWindow& operator=(const PageWindow&) = delete;

  void SetTitle(const std::string& title) override;
  void SetCursor(TCursor cursor) override;
  void SetClientSize(int width, int height) override;

  // A pointer event at a point of the canvas in its backing-store pixels. A press's `button` is 0
  // (primary), 1 (middle) or 2 (secondary), as the page numbers them.
  void HandlePointer(PointerAction action, int button, double x, double y, bool doubleClick);
  // Paints what changed since the last paint; asks the page for a frame first unless `now`.
  void PaintChanges(bool now);
  // The frame asked for has come.
  void PaintFrame();
  const vcl::DeviceScale& Scale() const { return scale_; }

 private:
  void Attach(int width, int height);
  void CollectChanges();

  TForm& form_;
  vcl::DeviceScale scale_;
  std::vector<TRect> pending_;
  bool frameRequested_ = false;
  bool firstFramePainted_ = false;
};

// The window the page's events go to; none before the form is shown.
PageWindow* CurrentPageWindow();

}  // namespace web
