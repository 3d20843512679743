/*
 * Holds the connection to the compositor and what the windows share on it: the bound globals, the
 * outputs with their scales, the pointer and the cursor. Start makes two round trips, in which
 * Global binds what is announced, and then hands the connection to libdecor. Later the listeners
 * run as events are dispatched. Pointer events gather in frame_ and go in one piece to the window
 * that windows_ has for the entered surface, so a window must be tracked to get them and forgotten
 * before it goes. Scale changes are passed to every tracked window, which works out its own scale.
 */
#include "wayland/WaylandDisplay.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vcl/SysUtils.h"
#include "wayland/WaylandError.h"
#include "wayland/WaylandWindow.h"

namespace wayland {

namespace {

// The versions the program speaks: damage in buffer pixels (4), pointer frames (5), the scale of outputs (2).
constexpr std::uint32_t kCompositorVersion = 4;
constexpr std::uint32_t kSeatVersion = 5;
constexpr std::uint32_t kOutputVersion = 2;
constexpr int kDefaultCursorSize = 24;

// libdecor's error callback has no user data; there is one display at a time.
WaylandDisplay* decoratedDisplay = nullptr;

// Text that is no number gives 0 from atoi, so an unset variable, "abc" and "-5" all end at 24,
// while "32" gives 32.
int CursorSize() {
  const char* size = std::getenv("XCURSOR_SIZE");
  const int value = size ? std::atoi(size) : 0;
  return value > 0 ? value : kDefaultCursorSize;
}

[[noreturn]] void Incompatible(const std::string& what) {
  throw Exception("Cannot show a window on the Wayland display \"" + WaylandDisplay::Name() + "\": its compositor " + what +
                  ".");
}

}  // namespace

// An empty variable counts as unset. The name is for messages; Connect leaves the choice of socket
// to libwayland.
std::string WaylandDisplay::Name() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name && *name ? name : "wayland-0";
}

// Returns null on failure, with the reason in whyNot; on success whyNot stays as it was. The
// connection is then the caller's until a WaylandDisplay takes it over and disconnects it in
// Release.
wl_display* WaylandDisplay::Connect(std::string& whyNot) {
  errno = 0;
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    whyNot = SystemReason(errno, "libwayland could not connect to the compositor's socket");
  }
  return display;
}

WaylandDisplay::WaylandDisplay(wl_display* display) : display_(display) {
  try {
    Start();
  } catch (...) {
    // A constructor that throws gets no destructor call, so what Start had made, and the
    // connection itself, must be let go here.
    Release();
    throw;
  }
}

WaylandDisplay::~WaylandDisplay() { Release(); }

void WaylandDisplay::Start() {
  static const wl_registry_listener registryListener{.global = Global, .global_remove = GlobalRemoved};
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &registryListener, this);
  // The globals, then what the new objects tell at once: the outputs' scales and the seat's pointer.
  for (int round = 0; round < 2; ++round) {
    errno = 0;
    if (wl_display_roundtrip(display_) < 0) {
      Incompatible("stopped answering (" + SystemReason(wl_display_get_error(display_), "no reason given") + ")");
    }
  }
  if (!compositor_) Incompatible("offers no wl_compositor");
  // wl_surface_damage_buffer exists only from version 4, and both the windows and the cursor use
  // it, so an older compositor is refused before anything is drawn.
  if (compositorVersion_ < kCompositorVersion) Incompatible("offers wl_compositor only below version 4");
  if (!shm_) Incompatible("offers no shared memory (wl_shm)");
  // Static because libdecor keeps the pointer to the callbacks for as long as its context lives.
  static libdecor_interface decorationInterface = [] {
    libdecor_interface callbacks{};
    callbacks.error = DecorationError;
    return callbacks;
  }();
  // Set before libdecor_new, so that an error reported from within that call already finds its
  // display.
  decoratedDisplay = this;
  decorations_ = libdecor_new(display_, &decorationInterface);
  if (!decorations_) Incompatible("could not be given windows by libdecor");
}

// Start may have stopped at any step, hence the checks. libdecor goes first, as it works on this
// connection, and the disconnect comes last, since destroying the other objects still needs it.
void WaylandDisplay::Release() {
  if (decorations_) libdecor_unref(decorations_);
  decoratedDisplay = nullptr;
  for (auto& [scale, theme] : themes_) wl_cursor_theme_destroy(theme);
  if (cursorSurface_) wl_surface_destroy(cursorSurface_);
  if (pointer_) wl_pointer_destroy(pointer_);
  if (seat_) wl_seat_destroy(seat_);
  for (Output& output : outputs_) wl_output_destroy(output.proxy);
  if (shm_) wl_shm_destroy(shm_);
  if (compositor_) wl_compositor_destroy(compositor_);
  if (registry_) wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

void WaylandDisplay::Global(void* self, wl_registry* registry, std::uint32_t name, const char* interface,
                            std::uint32_t version) {
  auto& display = *static_cast<WaylandDisplay*>(self);
  const std::string_view kind(interface);
  if (kind == wl_compositor_interface.name && !display.compositor_) {
    // The offered version is kept for the check in Start, while the bind takes the smaller one: an
    // offer of 6 is bound as 4, an offer of 3 as 3 and then refused.
    display.compositorVersion_ = version;
    display.compositor_ = static_cast<wl_compositor*>(
        wl_registry_bind(registry, name, &wl_compositor_interface, std::min(version, kCompositorVersion)));
  } else if (kind == wl_shm_interface.name && !display.shm_) {
    display.shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (kind == wl_seat_interface.name && !display.seat_) {
    // The version agreed on also tells the pointer handlers whether frame events will come at all.
    display.seatVersion_ = std::min(version, kSeatVersion);
    display.seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, display.seatVersion_));
    static const wl_seat_listener seatListener{.capabilities = SeatCapabilities,
                                               .name = [](void*, wl_seat*, const char*) {}};
    wl_seat_add_listener(display.seat_, &seatListener, self);
  } else if (kind == wl_output_interface.name) {
    auto* proxy = static_cast<wl_output*>(
        wl_registry_bind(registry, name, &wl_output_interface, std::min(version, kOutputVersion)));
    static const wl_output_listener outputListener{
        .geometry = [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       const char*, const char*, std::int32_t) {},
        .mode = [](void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {},
        .done = OutputDone,
        .scale = OutputScale,
        .name = [](void*, wl_output*, const char*) {},
        .description = [](void*, wl_output*, const char*) {}};
    wl_output_add_listener(proxy, &outputListener, self);
    // The number is stored with the proxy because GlobalRemoved is told only that number.
    display.outputs_.push_back({proxy, name});
  }
}

void WaylandDisplay::GlobalRemoved(void* self, wl_registry* /*registry*/, std::uint32_t name) {
  auto& display = *static_cast<WaylandDisplay*>(self);
  const auto gone = std::find_if(display.outputs_.begin(), display.outputs_.end(),
                                 [name](const Output& output) { return output.name == name; });
  if (gone == display.outputs_.end()) return;
  wl_output* proxy = gone->proxy;
  // Erased before the windows hear of it, so that the scales they work out no longer count this
  // output. The proxy is destroyed last, because the windows still look it up by its pointer in
  // their own lists.
  display.outputs_.erase(gone);
  // Unplugged: a window on it may now be on outputs of another scale only (the compositor need not say
  // that the window left it).
  for (auto& [surface, window] : display.windows_) window->OutputGone(proxy);
  wl_output_destroy(proxy);
}

WaylandDisplay::Output* WaylandDisplay::FindOutput(wl_output* proxy) {
  const auto found = std::find_if(outputs_.begin(), outputs_.end(),
                                  [proxy](const Output& output) { return output.proxy == proxy; });
  return found == outputs_.end() ? nullptr : &*found;
}

void WaylandDisplay::OutputScale(void* self, wl_output* output, std::int32_t scale) {
  // Held back until OutputDone, which marks the end of a group of changes. A scale of 0 or less
  // becomes 1, so that sizes multiplied by it stay usable.
  if (Output* found = static_cast<WaylandDisplay*>(self)->FindOutput(output)) found->pendingScale = std::max(1, scale);
}

void WaylandDisplay::OutputDone(void* self, wl_output* output) {
  auto& display = *static_cast<WaylandDisplay*>(self);
  Output* found = display.FindOutput(output);
  // The event also follows changes other than the scale, such as a new mode; the windows are not
  // troubled with those.
  if (!found || found->scale == found->pendingScale) return;
  found->scale = found->pendingScale;
  for (auto& [surface, window] : display.windows_) window->OutputsChanged();
}

// An output that is not in the list counts as scale 1.
int WaylandDisplay::ScaleOf(wl_output* output) const {
  const auto found = std::find_if(outputs_.begin(), outputs_.end(),
                                  [output](const Output& known) { return known.proxy == output; });
  return found == outputs_.end() ? 1 : found->scale;
}

// For a window that is on no output yet: with outputs of scale 1 and 2 it starts at 2, and without
// any output at 1.
int WaylandDisplay::LargestScale() const {
  int largest = 1;
  for (const Output& output : outputs_) largest = std::max(largest, output.scale);
  return largest;
}

void WaylandDisplay::SeatCapabilities(void* self, wl_seat* seat, std::uint32_t capabilities) {
  auto& display = *static_cast<WaylandDisplay*>(self);
  const bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  // The compositor sends the capabilities again whenever they change, so an existing pointer is
  // kept and not requested twice.
  if (hasPointer && !display.pointer_) {
    static const wl_pointer_listener pointerListener{
        .enter = PointerEnter,
        .leave = PointerLeave,
        .motion = PointerMotion,
        .button = PointerButton,
        .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
        .frame = PointerFrameEnd,
        .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
        .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
        .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
        .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {}};
    display.pointer_ = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(display.pointer_, &pointerListener, self);
  } else if (!hasPointer && display.pointer_) {
    // The mouse went away while perhaps over a window, and perhaps with a button held.
    display.frame_ = {};
    // The frame made up here takes the usual way, so the window drops a held press just as it does
    // when the pointer really leaves. Events gathered but not yet delivered are discarded.
    display.frame_.left = true;
    display.DeliverPointerFrame();
    wl_pointer_destroy(display.pointer_);
    display.pointer_ = nullptr;
  }
}

// Every event of the pointer is kept until its frame ends, and then delivered as one.
void WaylandDisplay::PointerEnter(void* self, wl_pointer* /*pointer*/, std::uint32_t serial, wl_surface* surface,
                                  wl_fixed_t x, wl_fixed_t y) {
  auto& display = *static_cast<WaylandDisplay*>(self);
  display.frame_.entered = surface;
  display.frame_.enterSerial = serial;
  display.frame_.position.emplace(wl_fixed_to_double(x), wl_fixed_to_double(y));
  // A seat below version 5 sends no frame event, so there each event is delivered at once as a
  // frame of its own.
  if (display.seatVersion_ < WL_POINTER_FRAME_SINCE_VERSION) display.DeliverPointerFrame();
}

void WaylandDisplay::PointerLeave(void* self, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                                  wl_surface* /*surface*/) {
  auto& display = *static_cast<WaylandDisplay*>(self);
  display.frame_.left = true;
  if (display.seatVersion_ < WL_POINTER_FRAME_SINCE_VERSION) display.DeliverPointerFrame();
}

void WaylandDisplay::PointerMotion(void* self, wl_pointer* /*pointer*/, std::uint32_t /*time*/, wl_fixed_t x,
                                   wl_fixed_t y) {
  auto& display = *static_cast<WaylandDisplay*>(self);
  display.frame_.position.emplace(wl_fixed_to_double(x), wl_fixed_to_double(y));
  if (display.seatVersion_ < WL_POINTER_FRAME_SINCE_VERSION) display.DeliverPointerFrame();
}

void WaylandDisplay::PointerButton(void* self, wl_pointer* /*pointer*/, std::uint32_t /*serial*/, std::uint32_t time,
                                   std::uint32_t button, std::uint32_t state) {
  auto& display = *static_cast<WaylandDisplay*>(self);
  // Buttons are listed in order, since one frame may bring several, while of the positions only
  // the last one counts.
  display.frame_.buttons.push_back({time, button, state == WL_POINTER_BUTTON_STATE_PRESSED});
  if (display.seatVersion_ < WL_POINTER_FRAME_SINCE_VERSION) display.DeliverPointerFrame();
}

void WaylandDisplay::PointerFrameEnd(void* self, wl_pointer* /*pointer*/) {
  static_cast<WaylandDisplay*>(self)->DeliverPointerFrame();
}

void WaylandDisplay::DeliverPointerFrame() {
  // Taken out before any window is called, so that the next events start from an empty frame. The
  // order below matters: leave, enter, position, then buttons, so that a press lands where the
  // pointer is now.
  PointerFrame frame = std::exchange(frame_, {});
  // A leave and an enter in one frame: the pointer went from one surface to the next.
  if (frame.left && pointerWindow_) {
    // Cleared before the call, so the window is no longer the pointer's while it handles the
    // leave.
    std::exchange(pointerWindow_, nullptr)->PointerLeft();
  }
  if (frame.entered) {
    const auto found = windows_.find(*frame.entered);
    // libdecor's title bar is a surface of its own, whose pointer events are libdecor's.
    pointerWindow_ = found == windows_.end() ? nullptr : found->second;
    // Kept even when the surface is not a tracked one, as wl_pointer_set_cursor must quote the
    // serial of the latest enter.
    enterSerial_ = frame.enterSerial;
    if (pointerWindow_) pointerWindow_->PointerEntered();
  }
  if (!pointerWindow_) return;
  if (frame.position) pointerWindow_->PointerMoved(frame.position->first, frame.position->second);
  for (const PointerFrame::Button& button : frame.buttons) {
    // Handling a button may destroy the window, whose destructor calls Forget and so clears
    // pointerWindow_; the remaining buttons are then dropped.
    if (!pointerWindow_) return;
    pointerWindow_->PointerButton(button.time, button.button, button.pressed);
  }
}

void WaylandDisplay::Track(wl_surface* surface, WaylandWindow* window) { windows_[surface] = window; }

// Called while the window goes, before its surface is destroyed. Without it a later frame would
// reach a window that no longer exists. A surface that is not tracked is ignored.
void WaylandDisplay::Forget(wl_surface* surface) {
  const auto found = windows_.find(surface);
  if (found == windows_.end()) return;
  if (pointerWindow_ == found->second) pointerWindow_ = nullptr;
  windows_.erase(found);
}

// The choice is remembered in any case, but applied only while the pointer is over a tracked
// window; elsewhere, as on the title bar, the cursor is not ours to set.
void WaylandDisplay::ShowCursor(const std::vector<const char*>& names, int scale) {
  cursorNames_ = names;
  cursorScale_ = scale;
  if (pointerWindow_) ApplyCursor();
}

void WaylandDisplay::ApplyCursor() {
  if (!pointer_ || cursorNames_.empty()) return;
  // One theme is kept per scale, and the reference lets the loaded one go straight into the map.
  // Size 24 at scale 2 asks for images of 48 pixels.
  wl_cursor_theme*& theme = themes_[cursorScale_];
  if (!theme) theme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), CursorSize() * cursorScale_, shm_);
  wl_cursor* cursor = nullptr;
  // The names stand in order of preference, as themes name the same cursor differently; the first
  // one found wins.
  for (const char* name : cursorNames_) {
    if (theme && (cursor = wl_cursor_theme_get_cursor(theme, name))) break;
  }
  // A theme without the cursor leaves the compositor's own.
  if (!cursor || cursor->image_count == 0) return;
  wl_cursor_image* image = cursor->images[0];
  // The buffer belongs to the theme, so it is not destroyed here, and the theme must outlive its
  // use.
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (!buffer) return;
  // A buffer's size must be a whole number of units.
  const int scale = image->width % cursorScale_ == 0 && image->height % cursorScale_ == 0 ? cursorScale_ : 1;
  if (!cursorSurface_) cursorSurface_ = wl_compositor_create_surface(compositor_);
  // An image of 48 x 48 at scale 2 covers 24 x 24 units; one 25 wide cannot be halved and is shown
  // at scale 1, larger but valid.
  wl_surface_set_buffer_scale(cursorSurface_, scale);
  wl_surface_attach(cursorSurface_, buffer, 0, 0);
  wl_surface_damage_buffer(cursorSurface_, 0, 0, static_cast<std::int32_t>(image->width),
                           static_cast<std::int32_t>(image->height));
  wl_surface_commit(cursorSurface_);
  // The hotspot is given in surface units, so it is divided by the same scale: pixel 10 at scale 2
  // becomes 5.
  wl_pointer_set_cursor(pointer_, enterSerial_, cursorSurface_, static_cast<std::int32_t>(image->hotspot_x) / scale,
                        static_cast<std::int32_t>(image->hotspot_y) / scale);
}

void WaylandDisplay::DecorationError(libdecor* /*context*/, libdecor_error /*error*/, const char* message) {
  if (decoratedDisplay) {
    // Only noted here, since an exception should not pass through libdecor's C code; the message
    // loop finds the text after its dispatch and throws then.
    decoratedDisplay->decorationFailure_ = message && *message ? message : "libdecor gave up on the compositor";
  }
}

}  // namespace wayland
