// The floor: the least an SDL2 program has to do to show Kordevan's board, and so the reference every
// benchmark figure is divided by. A software-drawn 369 x 266 window (on Wayland shown through SDL's
// renderer, for want of a software framebuffer there), the two faces found through
// fontconfig, the captions rendered by SDL2_ttf and blitted onto the blue form and the white day panels,
// one present, then blocking in SDL_WaitEvent until the window is closed. Pointer events are received and
// drained the way the program's loop drains them, and draw nothing.
//
// With --audio it also opens the audio device as Kordevan does for its recordings and keeps it playing
// silence: the events-only floor, the price of receiving pointer input with everything a program that
// speaks has open.

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Panels.h"

namespace {

constexpr int kWidth = 369;
constexpr int kHeight = 266;
constexpr unsigned kPixelsPerInch = 96;

constexpr const char* kMonthNumerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
constexpr const char* kDayInitials[] = {"Δ", "T", "T", "Π", "Π", "Σ", "Κ"};
constexpr const char* kHeading = "Ημέρες της εβδομάδας";
constexpr SDL_Rect kHeadingBox = {0, 140, kWidth, 40};

// The format of the program's recordings, in the buffers it opens the device with for them.
constexpr int kAudioRate = 22050;
constexpr Uint16 kAudioBufferFrames = 512;

std::string FontFile(FcConfig* config, const char* pattern) {
  FcPattern* request = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  FcConfigSubstitute(config, request, FcMatchPattern);
  FcDefaultSubstitute(request);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, request, &result);
  FcChar8* file = nullptr;
  std::string path;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(request);
  return path;
}

TTF_Font* OpenFont(const std::string& path, int points) {
  TTF_Font* font = TTF_OpenFontDPI(path.c_str(), points, kPixelsPerInch, kPixelsPerInch);
  if (!font) std::fprintf(stderr, "floor: cannot open %s: %s\n", path.c_str(), TTF_GetError());
  return font;
}

SDL_Rect BoxOf(const bench::PanelBox& panel) { return {panel.x, panel.y, panel.width, panel.height}; }

void DrawCentred(SDL_Surface* target, TTF_Font* font, const char* caption, const SDL_Rect& box, SDL_Color colour) {
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, caption, colour);
  if (!text) return;
  SDL_Rect at{box.x + (box.w - text->w) / 2, box.y + (box.h - text->h) / 2, text->w, text->h};
  SDL_BlitSurface(text, nullptr, target, &at);
  SDL_FreeSurface(text);
}

void SDLCALL FillWithSilence(void*, Uint8* buffer, int length) { std::memset(buffer, 0, static_cast<size_t>(length)); }

SDL_AudioDeviceID OpenAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec wanted{};
  wanted.freq = kAudioRate;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = 1;
  wanted.samples = kAudioBufferFrames;
  wanted.callback = FillWithSilence;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device != 0) SDL_PauseAudioDevice(device, 0);
  return device;
}

int Fail(const char* what) {
  std::fprintf(stderr, "floor: %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool withAudio = argc == 2 && std::strcmp(argv[1], "--audio") == 0;
  if (argc > 1 && !withAudio) {
    std::fprintf(stderr, "usage: bench_floor [--audio]\n");
    return 2;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init");
  if (TTF_Init() != 0) return Fail("TTF_Init");
  const SDL_AudioDeviceID audio = withAudio ? OpenAudio() : 0;
  if (withAudio && audio == 0) return Fail("SDL_OpenAudioDevice");

  FcConfig* config = FcInitLoadConfigAndFonts();
  const std::string narrow = FontFile(config, "Arial Narrow:bold:lang=el");
  const std::string arial = FontFile(config, "Arial:bold:lang=el");
  TTF_Font* numerals = OpenFont(narrow, 26);
  TTF_Font* initials = OpenFont(narrow, 16);
  TTF_Font* heading = OpenFont(arial, 14);
  if (!numerals || !initials || !heading) return 1;

  SDL_Window* window = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
  if (!window) return Fail("SDL_CreateWindow");
  // Where the driver has no software framebuffer (Wayland), the board goes through SDL's renderer: drawn
  // on a surface of its own, then one streaming texture and one present, as Kordevan does there.
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) {
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return Fail("SDL_CreateRenderer");
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return Fail("SDL_CreateRGBSurfaceWithFormat");
  }

  const Uint32 blue = SDL_MapRGB(surface->format, 0, 0, 255);
  const Uint32 white = SDL_MapRGB(surface->format, 255, 255, 255);
  SDL_FillRect(surface, nullptr, blue);
  for (int month = 0; month < bench::kFirstDayPanel; ++month) {
    DrawCentred(surface, numerals, kMonthNumerals[month], BoxOf(bench::kPanels[month]), {255, 255, 255, 255});
  }
  DrawCentred(surface, heading, kHeading, kHeadingBox, {255, 255, 255, 255});
  for (int day = bench::kFirstDayPanel; day < bench::kPanelCount; ++day) {
    const SDL_Rect box = BoxOf(bench::kPanels[day]);
    SDL_FillRect(surface, &box, white);
    DrawCentred(surface, initials, kDayInitials[day - bench::kFirstDayPanel], box, {0, 0, 255, 255});
  }
  SDL_Texture* texture = nullptr;
  if (renderer) {
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    if (!texture) return Fail("SDL_CreateTexture");
    SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  } else if (SDL_UpdateWindowSurface(window) != 0) {
    return Fail("SDL_UpdateWindowSurface");
  }

  bool open = true;
  SDL_Event event;
  while (open) {
    if (!SDL_WaitEvent(&event)) return Fail("SDL_WaitEvent");
    do {
      const bool closed = event.type == SDL_QUIT ||
                          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
      if (closed) open = false;
      // libdecor's title bar and frame, subsurfaces of the window, show with the window's next present,
      // which it needs once it has the focus.
      if (texture && event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
      }
    } while (open && SDL_PollEvent(&event));
  }

  if (audio != 0) SDL_CloseAudioDevice(audio);
  TTF_CloseFont(heading);
  TTF_CloseFont(initials);
  TTF_CloseFont(numerals);
  FcConfigDestroy(config);
  if (renderer) {
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(surface);
    SDL_DestroyRenderer(renderer);
  }
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
