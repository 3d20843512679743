#pragma once
// The platform in a browser: the page's canvas as the form's window, Canvas 2D for painting and text,
// and the browser's own event loop, which calls in on input.

#include "vcl/Platform.h"
#include "web/WebSurface.h"

namespace web {

class WebPlatform final : public vcl::Platform {
 public:
  TSize TextExtent(const vcl::FontFace& face, const std::string& text) override;
  std::unique_ptr<vcl::FormWindow> ShowWindow(TForm& form) override;
  // Paints the first frame and hands the loop to the browser: the program lives on in the page's
  // calls, and this does not return.
  void RunMessageLoop() override;
  // Shows the error on the page; it cannot hold the browser up until it is acknowledged.
  void ShowErrorBox(const std::string& title, const std::string& message) override;

 private:
  // Text is measured by the page's canvas, before a form is shown too.
  WebSurface measure_;
};

}  // namespace web
