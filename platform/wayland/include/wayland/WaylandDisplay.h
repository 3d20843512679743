#pragma once
// The connection to the Wayland compositor and what it offers the program: the compositor and shared
// memory, the outputs and their scales, the seat's pointer (its events go, a frame at a time, to the window
// under it) with the cursor theme, and libdecor, which makes the windows toplevels with a title bar.

#include <libdecor.h>
#include <wayland-client.h>
#include <wayland-cursor.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wayland {

class WaylandWindow;

class WaylandDisplay {
 public:
  // Connects to the session's compositor (WAYLAND_DISPLAY); null, with the reason in `whyNot`, when it
  // cannot be reached.
  static wl_display* Connect(std::string& whyNot);
  // The name of the session's compositor, as Connect finds it.
  static std::string Name();
  // Takes the connection and learns what the compositor offers; throws Exception, saying what is missing,
  // when it offers too little to show a window.
  explicit WaylandDisplay(wl_display* display);
  ~WaylandDisplay();
  WaylandDisplay(const WaylandDisplay&) = delete;
  WaylandDisplay& operator=(const WaylandDisplay&) = delete;

  wl_display* Handle() const { return display_; }
  wl_compositor* Compositor() const { return compositor_; }
  wl_shm* Shm() const { return shm_; }
  libdecor* Decorations() const { return decorations_; }
  // Why libdecor gave up on the compositor, once it has.
  const std::optional<std::string>& DecorationFailure() const { return decorationFailure_; }

  // An output's scale; 1 for one the display does not know (any more).
  int ScaleOf(wl_output* output) const;
  // The largest scale of all outputs: the one a new window is most likely shown at.
  int LargestScale() const;

  // The window's surface gets the pointer's events while it is under the pointer.
  void Track(wl_surface* surface, WaylandWindow* window);
  void Forget(wl_surface* surface);
  // Shows the theme's cursor of that name (the first of them the theme has) at the scale while the
  // pointer is over the window's surface.
  void ShowCursor(const std::vector<const char*>& names, int scale);

 private:
  struct Output {
    wl_output* proxy;
    std::uint32_t name;
    int scale = 1;
    int pendingScale = 1;
  };
  // What one wl_pointer.frame brings.
  struct PointerFrame {
    std::optional<wl_surface*> entered;
    std::uint32_t enterSerial = 0;
    bool left = false;
    std::optional<std::pair<double, double>> position;
    struct Button {
      std::uint32_t time;
      std::uint32_t button;
      bool pressed;
    };
    std::vector<Button> buttons;
  };

  static void Global(void* self, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);
  static void GlobalRemoved(void* self, wl_registry* registry, std::uint32_t name);
  static void SeatCapabilities(void* self, wl_seat* seat, std::uint32_t capabilities);
  static void OutputScale(void* self, wl_output* output, std::int32_t scale);
  static void OutputDone(void* self, wl_output* output);
  static void PointerEnter(void* self, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface,
                           wl_fixed_t x, wl_fixed_t y);
  static void PointerLeave(void* self, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface);
  static void PointerMotion(void* self, wl_pointer* pointer, std::uint32_t time, wl_fixed_t x, wl_fixed_t y);
  static void PointerButton(void* self, wl_pointer* pointer, std::uint32_t serial, std::uint32_t time,
                            std::uint32_t button, std::uint32_t state);
  static void PointerFrameEnd(void* self, wl_pointer* pointer);
  static void DecorationError(libdecor* context, libdecor_error error, const char* message);

  void Start();
  void Release();
  // Hands the frame's events to the window under the pointer.
  void DeliverPointerFrame();
  Output* FindOutput(wl_output* proxy);
  void ApplyCursor();

  wl_display* display_;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  std::uint32_t compositorVersion_ = 0;
  wl_shm* shm_ = nullptr;
  wl_seat* seat_ = nullptr;
  std::uint32_t seatVersion_ = 0;
  wl_pointer* pointer_ = nullptr;
  std::vector<Output> outputs_;
  libdecor* decorations_ = nullptr;
  std::optional<std::string> decorationFailure_;

  std::map<wl_surface*, WaylandWindow*> windows_;
  WaylandWindow* pointerWindow_ = nullptr;
  std::uint32_t enterSerial_ = 0;
  PointerFrame frame_;

  std::map<int, wl_cursor_theme*> themes_;  // by scale
  wl_surface* cursorSurface_ = nullptr;
  std::vector<const char*> cursorNames_;
  int cursorScale_ = 1;
};

}  // namespace wayland
