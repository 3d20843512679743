#pragma once
// What the component layer needs from the system underneath: text measurement, a window for a form,
// the message loop and the error box. The backend implements it; the layer never sees how.

#include <memory>
#include <string>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/Types.h"

class TForm;

namespace vcl {

// The on-screen window that shows one form.
class FormWindow {
 public:
  virtual ~FormWindow() = default;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetCursor(TCursor cursor) = 0;
  virtual void SetClientSize(int width, int height) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  virtual TSize TextExtent(const std::string& text, const TFont& font) = 0;
  // Creates and shows the window of a form, sized to its client area and placed as its Position asks.
  virtual std::unique_ptr<FormWindow> ShowWindow(TForm& form) = 0;
  // Delivers input and paints until the application is terminated.
  virtual void RunMessageLoop() = 0;
  // Shows an error to the user and waits until it is acknowledged.
  virtual void ShowErrorBox(const std::string& title, const std::string& message) = 0;
};

// Made by the backend; throws Exception when the system cannot give what the program needs.
std::unique_ptr<Platform> CreatePlatform();

// The name the program was started by, without directory or extension: the application's title until
// the program gives it one. Made by the backend.
std::string ProgramName();

// The platform of the running application; throws Exception before Application->Initialize().
Platform& CurrentPlatform();

}  // namespace vcl
