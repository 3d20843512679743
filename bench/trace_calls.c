/* Where a program's start-up time goes, call by call: preloaded (LD_PRELOAD), it times the calls an
 * SDL2 + SDL2_ttf + fontconfig program makes into those libraries and, when the program ends, writes a
 * timeline (milliseconds since this library was loaded, which is after dynamic linking) and a summary per
 * function to the file named by TRACE_CALLS_FILE, or to standard error. Calls inside the libraries
 * themselves are not seen; only the program's own. */

#define _GNU_SOURCE
#include <SDL.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Limits the table, not the program: later calls still reach the real function but are not
   entered, so both parts of the report cover the first 8192 calls. */
enum { kMostCalls = 8192 };

/* Times are in milliseconds, with start counted from loadedAt. The name is the wrapper's string
   literal, neither copied nor freed, and the summary relies on its address. The detail holds at
   most 79 characters and the terminator. */
struct Call {
  const char* name;
  double start;
  double length;
  char detail[80];
};

/* Static storage keeps recording free of allocations, which would add their own cost to the times
   being measured. */
static struct Call calls[kMostCalls];
static int callCount;
static double loadedAt;

/* The monotonic clock is unaffected by changes to the system time. Two seconds and 500,000,000 ns
   give 2500.0. */
static double NowMs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec * 1e3 + (double)now.tv_nsec / 1e6;
}

/* RTLD_NEXT searches only the libraries after this one. A default lookup could find the wrapper of
   the same name and make it call itself. A missing function aborts the program, as the wrapper
   would have nothing to call. */
static void* Next(const char* name) {
  void* function = dlsym(RTLD_NEXT, name);
  if (!function) {
    fprintf(stderr, "trace_calls: no %s\n", name);
    abort();
  }
  return function;
}

/* Runs after the real function has returned, so entries are in order of return. With loadedAt at
   100.0, a start of 105.0 and the clock now at 107.5, the entry gets start 5.0 and length 2.5. */
static void Record(const char* name, double start) {
  if (callCount < kMostCalls) calls[callCount++] = (struct Call){name, start - loadedAt, NowMs() - start, ""};
}

/* What the last recorded call was about: a font's file and size, a pattern's family, a text. */
static void Detail(const char* format, ...) __attribute__((format(printf, 1, 2)));
/* Writes into the newest entry, so it has to follow the Record of the same call directly, as it
   does in TRACED_WITH. Longer text is cut to fit. */
static void Detail(const char* format, ...) {
  if (callCount == 0) return;
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(calls[callCount - 1].detail, sizeof calls[callCount - 1].detail, format, arguments);
  va_end(arguments);
}

/* Runs while the library is being loaded, before main, and sets the zero point for every start
   time. */
__attribute__((constructor)) static void Loaded(void) { loadedAt = NowMs(); }

/* Runs on a normal end, by exit or a return from main. A program killed by a signal or ended by
   _exit leaves no report. */
__attribute__((destructor)) static void Report(void) {
  const char* path = getenv("TRACE_CALLS_FILE");
  FILE* out = path ? fopen(path, "w") : stderr;
  if (!out) return;
  fprintf(out, "# timeline: start ms, length ms, function (each call until the first wait for an event)\n");
  for (int i = 0; i < callCount; ++i) {
    fprintf(out, "%9.3f %8.3f %s %s\n", calls[i].start, calls[i].length, calls[i].name, calls[i].detail);
    /* Checked after printing, so the first wait is the timeline's last line. The text is compared
       here because equal literals in different places need not share an address. */
    if (strcmp(calls[i].name, "SDL_WaitEvent") == 0 || strcmp(calls[i].name, "SDL_HasEvents") == 0) break;
  }
  fprintf(out, "# summary: calls, total ms, function (the whole run)\n");
  for (int i = 0; i < callCount; ++i) {
    int seen = 0;
    /* Comparing addresses is enough: each traced function has one wrapper, which always passes the
       same literal. For calls A, B, A the first A prints a count of 2, B prints 1, and the second
       A is skipped as seen. */
    for (int j = 0; j < i && !seen; ++j) seen = calls[j].name == calls[i].name;
    if (seen) continue;
    int count = 0;
    double total = 0;
    /* Starting at i misses nothing, since the loop above found no earlier call of this name. */
    for (int j = i; j < callCount; ++j) {
      if (calls[j].name != calls[i].name) continue;
      ++count;
      total += calls[j].length;
    }
    fprintf(out, "%6d %9.3f %s\n", count, total, calls[i].name);
  }
  if (out != stderr) fclose(out);
}

/* Returns the pattern's first family, or an empty string if it has none. The text belongs to the
   pattern, so it has to be used while the pattern lives; Detail copies it at once. For
   FcConfigSubstitute it is read after the call and so shows the family that substitution put
   first. */
static const char* Family(FcPattern* pattern) {
  FcChar8* family = NULL;
  return FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch ? (const char*)family : "";
}

/* One wrapper: looks the real function up once, times the call and records it. */
#define TRACED_WITH(result, name, parameters, arguments, detail) \
  result name parameters {                                       \
    static result(*real) parameters;                             \
    if (!real) *(void**)&real = Next(#name);                     \
    const double start = NowMs();                                \
    result value = real arguments;                               \
    Record(#name, start);                                        \
    detail;                                                      \
    return value;                                                \
  }
/* For calls with nothing to describe; the (void)0 fills the place of the detail statement. A
   detail given to TRACED_WITH may use the parameters and value, and runs after Record, so
   formatting it is not part of the call's time. */
#define TRACED(result, name, parameters, arguments) TRACED_WITH(result, name, parameters, arguments, (void)0)
/* A separate macro because a void result cannot be kept in value. The parameter and argument lists
   are passed with their parentheses, which keeps their commas from splitting the macro's
   arguments. The lookup comes before the clock is read, so the first call is not charged for it. */
#define TRACED_VOID(name, parameters, arguments) \
  void name parameters {                         \
    static void(*real) parameters;               \
    if (!real) *(void**)&real = Next(#name);     \
    const double start = NowMs();                \
    real arguments;                              \
    Record(#name, start);                        \
  }

/* Each signature must agree with the library's header, which is included above. The program's
   calls land here because a preloaded library is searched before the real ones. SDL_BlitSurface
   and SDL_BlitScaled are macros for SDL_UpperBlit and SDL_UpperBlitScaled, so it is the latter
   names that are wrapped. */
TRACED(int, SDL_Init, (Uint32 flags), (flags))
TRACED(int, SDL_InitSubSystem, (Uint32 flags), (flags))
TRACED_VOID(SDL_QuitSubSystem, (Uint32 flags), (flags))
TRACED_VOID(SDL_Quit, (void), ())
TRACED(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
       (title, x, y, w, h, flags))
TRACED_VOID(SDL_ShowWindow, (SDL_Window * window), (window))
TRACED_VOID(SDL_DestroyWindow, (SDL_Window * window), (window))
TRACED_VOID(SDL_SetWindowIcon, (SDL_Window * window, SDL_Surface* icon), (window, icon))
TRACED(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window))
TRACED(int, SDL_UpdateWindowSurface, (SDL_Window * window), (window))
TRACED(int, SDL_UpdateWindowSurfaceRects, (SDL_Window * window, const SDL_Rect* rects, int count),
       (window, rects, count))
TRACED(SDL_Cursor*, SDL_CreateSystemCursor, (SDL_SystemCursor id), (id))
TRACED_VOID(SDL_SetCursor, (SDL_Cursor * cursor), (cursor))
TRACED(int, SDL_WaitEvent, (SDL_Event * event), (event))
/* Kordevan waits on the X connection itself; this is its first call into SDL when it goes to wait. */
TRACED(SDL_bool, SDL_HasEvents, (Uint32 minType, Uint32 maxType), (minType, maxType))
TRACED(SDL_AudioDeviceID, SDL_OpenAudioDevice,
       (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained, int changes),
       (device, iscapture, desired, obtained, changes))
TRACED_VOID(SDL_CloseAudioDevice, (SDL_AudioDeviceID device), (device))
TRACED(int, SDL_FillRect, (SDL_Surface * surface, const SDL_Rect* rect, Uint32 color), (surface, rect, color))
TRACED(int, SDL_UpperBlit, (SDL_Surface * source, const SDL_Rect* from, SDL_Surface* target, SDL_Rect* to),
       (source, from, target, to))
TRACED(int, SDL_UpperBlitScaled, (SDL_Surface * source, const SDL_Rect* from, SDL_Surface* target, SDL_Rect* to),
       (source, from, target, to))
TRACED(FcConfig*, FcInitLoadConfigAndFonts, (void), ())
TRACED(FcBool, FcInit, (void), ())
TRACED_WITH(FcPattern*, FcFontMatch, (FcConfig * config, FcPattern* pattern, FcResult* result),
            (config, pattern, result), Detail("%s", value ? Family(value) : "no match"))
TRACED_WITH(FcBool, FcConfigSubstitute, (FcConfig * config, FcPattern* pattern, FcMatchKind kind),
            (config, pattern, kind), Detail("%s", Family(pattern)))
TRACED_VOID(FcConfigDestroy, (FcConfig * config), (config))
TRACED(int, TTF_Init, (void), ())
TRACED_VOID(TTF_Quit, (void), ())
TRACED_WITH(TTF_Font*, TTF_OpenFontDPI, (const char* file, int points, unsigned int hdpi, unsigned int vdpi),
            (file, points, hdpi, vdpi), Detail("%s %d pt %u dpi", strrchr(file, '/') + 1, points, hdpi))
TRACED_WITH(TTF_Font*, TTF_OpenFontIndexDPI,
            (const char* file, int points, long index, unsigned int hdpi, unsigned int vdpi),
            (file, points, index, hdpi, vdpi), Detail("%s %d pt %u dpi", strrchr(file, '/') + 1, points, hdpi))
TRACED_VOID(TTF_CloseFont, (TTF_Font * font), (font))
TRACED_WITH(int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h), (font, text, w, h),
            Detail("%s", text))
TRACED_WITH(SDL_Surface*, TTF_RenderUTF8_Blended, (TTF_Font * font, const char* text, SDL_Color colour),
            (font, text, colour), Detail("%s", text))
