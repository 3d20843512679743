/* The ground beneath Kordevan on Wayland: a bare client of libwayland-client and libdecor that shows the
 * board's 369 x 266 buffer, all of the form's blue, in one wl_shm buffer at the scale given (--scale N,
 * 1 unless told), under the title "Kordevan" with libdecor's title bar, and draws nothing else. What is
 * left of any figure here is the compositor's, libdecor's and the process's own cost. It ends, with status
 * 0, on SIGTERM or its close box. */

#define _GNU_SOURCE
#include <libdecor.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

/* Connects to the compositor, collects the two globals it needs during one registry roundtrip,
   then hands a surface to libdecor and sleeps in its dispatch loop. The pixels are made only when
   the first configure event arrives, and later configures commit the surface again without
   redrawing. The callbacks share the file's static variables, so the globals must be bound before
   the surface is created, and the scale must be set before the first configure. */
enum { kWidth = 369, kHeight = 266, kBlue = 0x0000ff };

static struct wl_compositor* compositor;
static struct wl_shm* shm;
static struct wl_surface* surface;
static struct wl_buffer* buffer;
static int scale = 1;
static int closed;

/* Runs inside main's roundtrip, once per advertised global. Version 4 is the least that offers
   wl_surface_damage_buffer, used in Configure; with an older compositor the pointer stays null and
   main gives up. */
static void Global(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  (void)data;
  if (strcmp(interface, wl_compositor_interface.name) == 0 && version >= 4) {
    compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
  } else if (strcmp(interface, wl_shm_interface.name) == 0) {
    shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
  }
}

static void GlobalRemoved(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data, (void)registry, (void)name;
}

/* At scale 2 the buffer is 738 x 532 pixels, with a stride of 2,952 bytes and a size of 1,570,464.
   Returns NULL if the memory cannot be had. */
static struct wl_buffer* BlueBuffer(int width, int height) {
  const int stride = width * 4, size = stride * height;
  const int file = memfd_create("bare-client", MFD_CLOEXEC);
  if (file < 0 || ftruncate(file, size) != 0) return NULL;
  uint32_t* pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
  if (pixels == MAP_FAILED) return NULL;
  for (int i = 0; i < width * height; ++i) pixels[i] = kBlue;
  struct wl_shm_pool* pool = wl_shm_create_pool(shm, file, size);
  struct wl_buffer* made = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  /* The buffer keeps the pool's memory alive, so the pool and the descriptor can go at once. */
  wl_shm_pool_destroy(pool);
  close(file);
  return made;
}

static void Configure(struct libdecor_frame* frame, struct libdecor_configuration* configuration, void* data) {
  (void)data;
  struct libdecor_state* state = libdecor_state_new(kWidth, kHeight);
  /* Acknowledges the configuration, which has to come before the surface commit that answers it. */
  libdecor_frame_commit(frame, state, configuration);
  libdecor_state_free(state);
  if (!buffer) {
    buffer = BlueBuffer(kWidth * scale, kHeight * scale);
    if (!buffer) {
      fprintf(stderr, "bare client: no buffer\n");
      exit(1);
    }
    /* Has the larger buffer shown at 369 x 266 logical units; the damage below is counted in
       buffer pixels instead. */
    wl_surface_set_buffer_scale(surface, scale);
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage_buffer(surface, 0, 0, kWidth * scale, kHeight * scale);
  }
  wl_surface_commit(surface);
}

static void Close(struct libdecor_frame* frame, void* data) { (void)frame, (void)data, closed = 1; }

static void Commit(struct libdecor_frame* frame, void* data) { (void)frame, (void)data, wl_surface_commit(surface); }

static void Error(struct libdecor* context, enum libdecor_error error, const char* message) {
  (void)context, (void)error;
  fprintf(stderr, "bare client: %s\n", message);
  exit(1);
}

/* Only async-signal-safe calls are allowed here, hence _exit rather than exit. */
static void Terminated(int signal) { (void)signal, _exit(0); }

int main(int argc, char** argv) {
  /* Zero, a negative number or text without a leading number falls back to 1. */
  if (argc == 3 && strcmp(argv[1], "--scale") == 0) scale = atoi(argv[2]) > 0 ? atoi(argv[2]) : 1;
  signal(SIGTERM, Terminated);
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) {
    fprintf(stderr, "bare client: no compositor\n");
    return 1;
  }
  static const struct wl_registry_listener registryListener = {Global, GlobalRemoved};
  wl_registry_add_listener(wl_display_get_registry(display), &registryListener, NULL);
  wl_display_roundtrip(display);
  if (!compositor || !shm) {
    fprintf(stderr, "bare client: no wl_compositor 4 or wl_shm\n");
    return 1;
  }
  static struct libdecor_interface decorInterface = {.error = Error};
  struct libdecor* context = libdecor_new(display, &decorInterface);
  surface = wl_compositor_create_surface(compositor);
  static struct libdecor_frame_interface frameInterface = {.configure = Configure, .close = Close, .commit = Commit};
  struct libdecor_frame* frame = libdecor_decorate(context, surface, &frameInterface, NULL);
  libdecor_frame_set_title(frame, "Kordevan");
  libdecor_frame_set_app_id(frame, "org.kordevan.Kordevan");
  /* Equal minimum and maximum fix the size, matching the constant size Configure commits. */
  libdecor_frame_set_min_content_size(frame, kWidth, kHeight);
  libdecor_frame_set_max_content_size(frame, kWidth, kHeight);
  libdecor_frame_map(frame);
  /* The timeout of -1 blocks until something arrives, so waiting adds no periodic wake-ups. */
  while (!closed && libdecor_dispatch(context, -1) >= 0) {
  }
  return 0;
}
