/*
 * Runs a libwayland server on its own thread with one client attached through a socket pair; the
 * event loop belongs to that thread until an eventfd tells it to stop.
 */
#include "FakeCompositor.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

void Bind(wl_client* client, void* interface, std::uint32_t version, std::uint32_t id) {
  wl_resource_create(client, static_cast<const wl_interface*>(interface), static_cast<int>(version), id);
}

int Stop(int /*fd*/, std::uint32_t /*mask*/, void* server) {
  wl_display_terminate(static_cast<wl_display*>(server));
  return 0;
}

}  // namespace

FakeCompositor::FakeCompositor(const std::vector<Global>& globals) : server_(wl_display_create()) {
  for (const Global& global : globals) {
    wl_global_create(server_, global.interface, global.version, const_cast<wl_interface*>(global.interface), Bind);
  }
  int ends[2];
  if (!server_ || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    throw std::runtime_error("no fake compositor");
  }
  // The server owns ends[0] from here on. Globals and client are set up before the thread starts,
  // since the loop must not run while another thread changes them.
  wl_client_create(server_, ends[0]);
  clientEnd_ = ends[1];
  stop_ = eventfd(0, EFD_CLOEXEC);
  stopSource_ = wl_event_loop_add_fd(wl_display_get_event_loop(server_), stop_, WL_EVENT_READABLE, Stop, server_);
  thread_ = std::thread([this] { wl_display_run(server_); });
}

FakeCompositor::~FakeCompositor() {
  // The write wakes the loop, and Stop ends it from its own thread. The join must come before the
  // teardown, which frees what the loop uses.
  const std::uint64_t one = 1;
  (void)!write(stop_, &one, sizeof one);
  thread_.join();
  wl_event_source_remove(stopSource_);
  wl_display_destroy_clients(server_);
  wl_display_destroy(server_);
  close(stop_);
}

// The returned display owns the descriptor, so call this only once.
wl_display* FakeCompositor::Connect() { return wl_display_connect_to_fd(clientEnd_); }
