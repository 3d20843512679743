#include "wayland/WaylandWindow.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <string>

#include "vcl/SysUtils.h"

namespace wayland {

namespace {

// The name the desktop finds the program's entry and icon by.
constexpr const char* kAppId = "org.kordevan.Kordevan";
// Past this many areas a buffer's stale list is one area around them all: a copy of a little more beats
// a long list.
constexpr std::size_t kMostStaleAreas = 16;

std::vector<const char*> CursorNamesOf(TCursor cursor) {
  switch (cursor) {
    case crHandPoint: return {"pointer", "hand2", "hand1"};
    default: return {"default", "left_ptr"};
  }
}

void AddStale(std::vector<TRect>& stale, const TRect& area) {
  stale.push_back(area);
  if (stale.size() <= kMostStaleAreas) return;
  TRect around = stale.front();
  for (const TRect& each : stale) around = around.Union(each);
  stale = {around};
}

}  // namespace

WaylandWindow::WaylandWindow(TForm& form, WaylandDisplay& display, sdl::SdlFonts& fonts)
    : form_(form), display_(display), fonts_(fonts), width_(form.ClientWidth), height_(form.ClientHeight) {
  surface_ = wl_compositor_create_surface(display_.Compositor());
  if (!surface_) throw Exception("Cannot create the window: the Wayland compositor gave no surface for it.");
  static const wl_surface_listener surfaceListener{.enter = SurfaceEntered, .leave = SurfaceLeft};
  wl_surface_add_listener(surface_, &surfaceListener, this);
  static libdecor_frame_interface frameInterface = [] {
    libdecor_frame_interface callbacks{};
    callbacks.configure = Configure;
    callbacks.close = CloseAsked;
    callbacks.commit = CommitAsked;
    return callbacks;
  }();
  frame_ = libdecor_decorate(display_.Decorations(), surface_, &frameInterface, this);
  if (!frame_) {
    wl_surface_destroy(surface_);
    throw Exception("Cannot create the window: libdecor made no toplevel of its surface.");
  }
  display_.Track(surface_, this);
  scale_ = ScaleNow();
  libdecor_frame_set_app_id(frame_, kAppId);
  libdecor_frame_set_title(frame_, form.Caption().c_str());
  // Not resizable: its least and largest size are the client area's.
  libdecor_frame_unset_capabilities(frame_, static_cast<libdecor_capabilities>(LIBDECOR_ACTION_RESIZE |
                                                                               LIBDECOR_ACTION_FULLSCREEN));
  libdecor_frame_set_min_content_size(frame_, width_, height_);
  libdecor_frame_set_max_content_size(frame_, width_, height_);
  // Shown once the compositor has configured it, with its first frame.
  libdecor_frame_map(frame_);
}

WaylandWindow::~WaylandWindow() {
  display_.Forget(surface_);
  if (frameCallback_) wl_callback_destroy(frameCallback_);
  canvas_.reset();
  buffers_.clear();
  libdecor_frame_unref(frame_);
  wl_surface_destroy(surface_);
}

int WaylandWindow::ScaleNow() const {
  if (outputs_.empty()) return display_.LargestScale();
  int largest = 1;
  for (wl_output* output : outputs_) largest = std::max(largest, display_.ScaleOf(output));
  return largest;
}

void WaylandWindow::FollowScale() {
  const int scale = ScaleNow();
  if (scale == scale_) return;
  scale_ = scale;
  // Before its first configure the window paints nothing; that first paint is at this scale.
  if (!configured_) return;
  Application->Dispatch([this] { form_.ScaleChanged(); });
  ApplyCursor();
}

void WaylandWindow::SurfaceEntered(void* self, wl_surface* /*surface*/, wl_output* output) {
  auto& window = *static_cast<WaylandWindow*>(self);
  if (std::find(window.outputs_.begin(), window.outputs_.end(), output) == window.outputs_.end()) {
    window.outputs_.push_back(output);
  }
  window.FollowScale();
}

void WaylandWindow::SurfaceLeft(void* self, wl_surface* /*surface*/, wl_output* output) {
  static_cast<WaylandWindow*>(self)->OutputGone(output);
}

void WaylandWindow::OutputGone(wl_output* output) {
  std::erase(outputs_, output);
  FollowScale();
}

void WaylandWindow::OutputsChanged() { FollowScale(); }

void WaylandWindow::Configure(libdecor_frame* /*frame*/, libdecor_configuration* configuration, void* self) {
  auto& window = *static_cast<WaylandWindow*>(self);
  libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
  const bool active =
      libdecor_configuration_get_window_state(configuration, &state) && (state & LIBDECOR_WINDOW_STATE_ACTIVE);
  window.CommitState(configuration);
  Application->Dispatch([&window, active] {
    // Another window took the focus while a button may be held: the release will come elsewhere, if at all.
    if (window.active_ && !active) window.form_.Input().CancelPress();
    window.active_ = active;
    if (!window.configured_) {
      window.configured_ = true;
      // The first frame, with libdecor's title bar, committed with the configure it answers.
      window.form_.SurfaceReplaced();
    } else {
      // libdecor drew its title bar anew (active or not); it shows with the surface's next commit.
      wl_surface_commit(window.surface_);
    }
  });
}

void WaylandWindow::CommitState(libdecor_configuration* configuration) {
  libdecor_state* state = libdecor_state_new(width_, height_);
  libdecor_frame_commit(frame_, state, configuration);
  libdecor_state_free(state);
}

void WaylandWindow::CloseAsked(libdecor_frame* /*frame*/, void* self) {
  auto& window = *static_cast<WaylandWindow*>(self);
  Application->Dispatch([&window] { window.form_.Close(); });
}

void WaylandWindow::CommitAsked(libdecor_frame* /*frame*/, void* self) {
  wl_surface_commit(static_cast<WaylandWindow*>(self)->surface_);
}

void WaylandWindow::SetTitle(const std::string& title) { libdecor_frame_set_title(frame_, title.c_str()); }

void WaylandWindow::SetClientSize(int width, int height) {
  // The client area at the window's scale is its buffer's size; in the compositor's units it is the
  // design's.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  libdecor_frame_set_min_content_size(frame_, width_, height_);
  libdecor_frame_set_max_content_size(frame_, width_, height_);
  if (configured_) CommitState(nullptr);
}

TSize WaylandWindow::PixelSize() const { return {width_ * scale_, height_ * scale_}; }

bool WaylandWindow::ReadyToPaint() const {
  if (!configured_ || frameCallback_) return false;
  const TSize size = PixelSize();
  const auto ofTheSize = [&](const std::unique_ptr<ShmBuffer>& buffer) {
    return buffer->Width() == size.cx && buffer->Height() == size.cy;
  };
  // Those of another size go when the next paint starts; one of the size is made where there are not two.
  const auto free = [&](const std::unique_ptr<ShmBuffer>& buffer) { return ofTheSize(buffer) && !buffer->Busy(); };
  return std::count_if(buffers_.begin(), buffers_.end(), ofTheSize) < 2 ||
         std::any_of(buffers_.begin(), buffers_.end(), free);
}

ShmBuffer& WaylandWindow::FreeBuffer() {
  const TSize size = PixelSize();
  // Those of another size (another scale) are of no more use; the compositor keeps what it shows.
  std::erase_if(buffers_, [&](const std::unique_ptr<ShmBuffer>& buffer) {
    const bool other = buffer->Width() != size.cx || buffer->Height() != size.cy;
    if (other && buffer.get() == latest_) latest_ = nullptr;
    return other;
  });
  // The latest picture, when the compositor has let it go, needs nothing brought up to date.
  if (latest_ && !latest_->Busy()) return *latest_;
  for (const auto& buffer : buffers_) {
    if (!buffer->Busy()) return *buffer;
  }
  // A second one, or, only where a new scale has a frame painted at once while the compositor still
  // holds both, one more.
  return *buffers_.emplace_back(std::make_unique<ShmBuffer>(display_.Shm(), size.cx, size.cy));
}

vcl::Surface& WaylandWindow::BeginPaint() {
  ShmBuffer& buffer = FreeBuffer();
  if (latest_ && latest_ != &buffer) buffer.CatchUpWith(*latest_);
  if (&buffer == latest_) buffer.Stale().clear();
  painting_ = &buffer;
  return canvas_.emplace(buffer.Surface(), fonts_);
}

void WaylandWindow::EndPaint(const std::vector<TRect>& areas) {
  ShmBuffer& buffer = *std::exchange(painting_, nullptr);
  canvas_.reset();
  if (areas.empty()) return;
  for (const auto& other : buffers_) {
    if (other.get() == &buffer) continue;
    for (const TRect& area : areas) AddStale(other->Stale(), area);
  }
  latest_ = &buffer;
  // Before its first configure a surface may not have a buffer; that configure has all of it painted.
  if (!configured_) return;
  wl_surface_set_buffer_scale(surface_, scale_);
  wl_surface_attach(surface_, buffer.Buffer(), 0, 0);
  for (const TRect& area : areas) wl_surface_damage_buffer(surface_, area.Left, area.Top, area.Width(), area.Height());
  if (!frameCallback_) {
    static const wl_callback_listener frameListener{.done = FrameShown};
    frameCallback_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frameCallback_, &frameListener, this);
  }
  wl_surface_commit(surface_);
  buffer.Attached();
}

void WaylandWindow::FrameShown(void* self, wl_callback* callback, std::uint32_t /*time*/) {
  auto& window = *static_cast<WaylandWindow*>(self);
  wl_callback_destroy(callback);
  window.frameCallback_ = nullptr;
}

void WaylandWindow::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  ApplyCursor();
}

void WaylandWindow::ApplyCursor() {
  if (pointerInside_) display_.ShowCursor(CursorNamesOf(cursor_), scale_);
}

TPoint WaylandWindow::DesignPoint() const {
  const vcl::DeviceScale scale = Scale();
  return {scale.DesignAtPixel(pointerX_ * scale_), scale.DesignAtPixel(pointerY_ * scale_)};
}

void WaylandWindow::PointerEntered() {
  pointerInside_ = true;
  ApplyCursor();
}

void WaylandWindow::PointerLeft() {
  pointerInside_ = false;
  // Left with a button held: the compositor took the pointer (a move or a resize), and the release
  // goes to it.
  if (buttonsDown_.Contains(ssLeft) || buttonsDown_.Contains(ssRight) || buttonsDown_.Contains(ssMiddle)) {
    buttonsDown_ = TShiftState();
    Application->Dispatch([this] { form_.Input().CancelPress(); });
  }
}

void WaylandWindow::PointerMoved(double x, double y) {
  pointerX_ = x;
  pointerY_ = y;
  const TPoint at = DesignPoint();
  Application->Dispatch([&] { form_.Input().MouseMove(at.X, at.Y, buttonsDown_); });
}

void WaylandWindow::PointerButton(std::uint32_t timeMs, std::uint32_t code, bool pressed) {
  TMouseButton button;
  TShiftStateValue held;
  switch (code) {
    case BTN_LEFT: button = mbLeft; held = ssLeft; break;
    case BTN_RIGHT: button = mbRight; held = ssRight; break;
    case BTN_MIDDLE: button = mbMiddle; held = ssMiddle; break;
    default: return;
  }
  const TPoint at = DesignPoint();
  if (pressed) {
    buttonsDown_ << held;
    // Every second press of a quick series is a double click, as on the desktop.
    const bool doubleClick = clicks_.Press(button, timeMs, pointerX_, pointerY_) % 2 == 0;
    Application->Dispatch([&] { form_.Input().MouseDown(button, at.X, at.Y, doubleClick, buttonsDown_); });
  } else {
    buttonsDown_ >> held;
    Application->Dispatch([&] { form_.Input().MouseUp(button, at.X, at.Y, buttonsDown_); });
  }
}

}  // namespace wayland
