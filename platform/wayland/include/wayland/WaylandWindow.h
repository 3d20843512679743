#pragma once
// The Wayland window that shows a form: a toplevel of libdecor's with the form's title and a close box,
// not resizable, its client area painted in software at the largest scale of the outputs it is on, into
// two shared-memory buffers taken in turn (each again only once the compositor has released it), with
// damage for what was painted and no more than one frame for each the compositor asks for. Its pointer
// input goes to the form's dispatcher in design units, with the cursor of the control under the pointer
// from the user's cursor theme; a change of its scale (a move to an output of another scale) goes to the
// form, which refits and repaints it.

#include <wayland-client.h>

#include <memory>
#include <optional>
#include <vector>

#include "sdl/SdlFonts.h"
#include "sdl/SdlSurface.h"
#include "vcl/Forms.h"
#include "vcl/Platform.h"
#include "wayland/ClickCounter.h"
#include "wayland/ShmBuffer.h"
#include "wayland/WaylandDisplay.h"

namespace wayland {

class WaylandWindow : public vcl::FormWindow {
 public:
  // Throws Exception, saying why, when the compositor gives no window.
  WaylandWindow(TForm& form, WaylandDisplay& display, sdl::SdlFonts& fonts);
  ~WaylandWindow() override;
  WaylandWindow(const WaylandWindow&) = delete;
  WaylandWindow& operator=(const WaylandWindow&) = delete;

  void SetTitle(const std::string& title) override;
  void SetCursor(TCursor cursor) override;
  void SetClientSize(int width, int height) override;
  vcl::DeviceScale Scale() const override { return vcl::DeviceScale::FromFactor(scale_); }
  vcl::Surface& BeginPaint() override;
  void EndPaint(const std::vector<TRect>& areas) override;

  TForm& Form() const { return form_; }
  // Whether a frame painted now would be shown: the window has been configured, the compositor has
  // shown the last frame, and a buffer is free.
  bool ReadyToPaint() const;

  // From the display: the pointer over the window's surface, in its units.
  void PointerEntered();
  void PointerLeft();
  void PointerMoved(double x, double y);
  void PointerButton(std::uint32_t timeMs, std::uint32_t button, bool pressed);
  // An output changed its scale, or went away.
  void OutputsChanged();
  void OutputGone(wl_output* output);

 private:
  static void Configure(libdecor_frame* frame, libdecor_configuration* configuration, void* self);
  static void CloseAsked(libdecor_frame* frame, void* self);
  static void CommitAsked(libdecor_frame* frame, void* self);
  static void SurfaceEntered(void* self, wl_surface* surface, wl_output* output);
  static void SurfaceLeft(void* self, wl_surface* surface, wl_output* output);
  static void FrameShown(void* self, wl_callback* callback, std::uint32_t time);

  // The scale the window is shown at now: the largest of its outputs', and before it is on one, the
  // largest of all.
  int ScaleNow() const;
  void FollowScale();
  TSize PixelSize() const;
  void CommitState(libdecor_configuration* configuration);
  // A free buffer of the window's pixel size, made if there is none.
  ShmBuffer& FreeBuffer();
  void ApplyCursor();
  // The pointer's position in design units.
  TPoint DesignPoint() const;

  TForm& form_;
  WaylandDisplay& display_;
  sdl::SdlFonts& fonts_;
  wl_surface* surface_ = nullptr;
  libdecor_frame* frame_ = nullptr;
  // The content's size in the compositor's units: the client area at scale 1.
  int width_ = 0;
  int height_ = 0;
  int scale_ = 1;
  std::vector<wl_output*> outputs_;
  bool configured_ = false;
  bool active_ = false;
  wl_callback* frameCallback_ = nullptr;

  std::vector<std::unique_ptr<ShmBuffer>> buffers_;
  ShmBuffer* painting_ = nullptr;
  ShmBuffer* latest_ = nullptr;
  std::optional<sdl::SdlSurface> canvas_;

  TCursor cursor_ = crDefault;
  bool pointerInside_ = false;
  double pointerX_ = 0;
  double pointerY_ = 0;
  TShiftState buttonsDown_;
  ClickCounter clicks_;
};

}  // namespace wayland
