#pragma once
// A compositor that offers the globals it is given and nothing more, on a thread of its own, connected to
// the test by a socket pair: the program's client meets a compositor that lacks what it needs.

#include <wayland-client.h>
#include <wayland-server.h>

#include <thread>
#include <vector>

class FakeCompositor {
 public:
  struct Global {
    const wl_interface* interface;
    int version;
  };
  explicit FakeCompositor(const std::vector<Global>& globals);
  ~FakeCompositor();
  FakeCompositor(const FakeCompositor&) = delete;
  FakeCompositor& operator=(const FakeCompositor&) = delete;

  // The client's end of the connection, for the test to hand over.
  wl_display* Connect();

 private:
  wl_display* server_;
  int clientEnd_ = -1;
  int stop_ = -1;
  wl_event_source* stopSource_ = nullptr;
  std::thread thread_;
};
