#pragma once
// What the component layer needs from the system underneath: a window for a form, a surface to paint it
// on, text measurement, the message loop and the error box. A backend implements it and hands it to the
// application before the program runs (TApplication::UseBackend); the layer never sees how.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/DeviceScale.h"
#include "vcl/FontFace.h"
#include "vcl/Surface.h"
#include "vcl/Types.h"

class TForm;

namespace vcl {

// The on-screen window that shows one form. Sizes and areas are in device pixels except where said.
class FormWindow {
 public:
  virtual ~FormWindow() = default;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetCursor(TCursor cursor) = 0;
  // The form's client area changed size, in design units.
  virtual void SetClientSize(int width, int height) = 0;
  // How much larger than the design the window shows the form.
  virtual DeviceScale Scale() const = 0;
  // The client area the system gave the window, in design units covering every pixel of it, where it may
  // be larger than the form's client area (a system frame thinner than the form's model of one); none
  // where the window is the form's client area.
  virtual TSize ClientExtent() const { return {}; }
  // The form has something to paint where it had nothing. A backend whose loop paints once its input is
  // handled has nothing to do; one whose system paints on a schedule of its own asks it for a frame.
  virtual void PaintRequested() {}
  // Painting: the surface to paint on, then the device areas painted, for the system to show.
  virtual Surface& BeginPaint() = 0;
  virtual void EndPaint(const std::vector<TRect>& areas) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // A text's extent in a face, in the face's pixels.
  virtual TSize TextExtent(const FontFace& face, const std::string& text) = 0;
  // Creates and shows the window of a form, sized to its client area and placed as its Position asks.
  virtual std::unique_ptr<FormWindow> ShowWindow(TForm& form) = 0;
  // Delivers input and paints until the application is terminated.
  virtual void RunMessageLoop() = 0;
  // Shows an error to the user and waits until it is acknowledged.
  virtual void ShowErrorBox(const std::string& title, const std::string& message) = 0;
};

// What a backend hands the application before the program runs.
struct Backend {
  // The name the program was started by, without directory or extension: the application's title until
  // the program gives it one.
  std::string ProgramName;
  // Brings the platform up; throws Exception when the system cannot give what the program needs.
  std::function<std::unique_ptr<Platform>()> CreatePlatform;
};

// The platform of the running application; throws Exception before Application->Initialize().
Platform& CurrentPlatform();

}  // namespace vcl
