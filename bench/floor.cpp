// The floor: the least an SDL2 program has to do to show Kordevan's board, and so the reference every
// benchmark figure is divided by. A software-drawn 369 x 266 window, the two faces found through
// fontconfig, the captions rendered by SDL2_ttf and blitted onto the blue form and the white day panels,
// one present, then blocking in SDL_WaitEvent until the window is closed. Pointer events are received and
// drained the way the program's loop drains them, and draw nothing.

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 369;
constexpr int kHeight = 266;
constexpr unsigned kPixelsPerInch = 96;

struct Caption {
  const char* text;
  SDL_Rect box;
};

// The board at rest: six months to a row in two rows, the heading, the days in rows of three and four.
constexpr Caption kMonths[] = {
    {"I", {5, 5, 58, 58}},     {"II", {65, 5, 58, 58}},    {"III", {125, 5, 58, 58}},
    {"IV", {185, 5, 58, 58}},  {"V", {245, 5, 58, 58}},    {"VI", {305, 5, 58, 58}},
    {"VII", {5, 65, 58, 58}},  {"VIII", {65, 65, 58, 58}}, {"IX", {125, 65, 58, 58}},
    {"X", {185, 65, 58, 58}},  {"XI", {245, 65, 58, 58}},  {"XII", {305, 65, 58, 58}},
};
constexpr Caption kDays[] = {
    {"Δ", {45, 180, 87, 29}}, {"T", {135, 180, 87, 29}}, {"T", {225, 180, 87, 29}}, {"Π", {5, 225, 87, 29}},
    {"Π", {95, 225, 87, 29}}, {"Σ", {185, 225, 87, 29}}, {"Κ", {275, 225, 87, 29}},
};
constexpr Caption kHeading = {"Ημέρες της εβδομάδας", {0, 140, kWidth, 40}};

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

void DrawCentred(SDL_Surface* target, TTF_Font* font, const Caption& caption, SDL_Color colour) {
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, caption.text, colour);
  if (!text) return;
  SDL_Rect at{caption.box.x + (caption.box.w - text->w) / 2, caption.box.y + (caption.box.h - text->h) / 2, text->w,
              text->h};
  SDL_BlitSurface(text, nullptr, target, &at);
  SDL_FreeSurface(text);
}

int Fail(const char* what) {
  std::fprintf(stderr, "floor: %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init");
  if (TTF_Init() != 0) return Fail("TTF_Init");

  FcConfig* config = FcInitLoadConfigAndFonts();
  const std::string narrow = FontFile(config, "Arial Narrow:bold:lang=el");
  const std::string arial = FontFile(config, "Arial:bold:lang=el");
  TTF_Font* numerals = OpenFont(narrow, 26);
  TTF_Font* initials = OpenFont(narrow, 16);
  TTF_Font* heading = OpenFont(arial, 14);
  if (!numerals || !initials || !heading) return 1;

  SDL_Window* window = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
  if (!window) return Fail("SDL_CreateWindow");
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return Fail("SDL_GetWindowSurface");

  const Uint32 blue = SDL_MapRGB(surface->format, 0, 0, 255);
  const Uint32 white = SDL_MapRGB(surface->format, 255, 255, 255);
  SDL_FillRect(surface, nullptr, blue);
  for (const Caption& month : kMonths) DrawCentred(surface, numerals, month, {255, 255, 255, 255});
  DrawCentred(surface, heading, kHeading, {255, 255, 255, 255});
  for (const Caption& day : kDays) {
    SDL_FillRect(surface, &day.box, white);
    DrawCentred(surface, initials, day, {0, 0, 255, 255});
  }
  if (SDL_UpdateWindowSurface(window) != 0) return Fail("SDL_UpdateWindowSurface");

  bool open = true;
  SDL_Event event;
  while (open) {
    if (!SDL_WaitEvent(&event)) return Fail("SDL_WaitEvent");
    do {
      const bool closed = event.type == SDL_QUIT ||
                          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
      if (closed) open = false;
    } while (open && SDL_PollEvent(&event));
  }

  TTF_CloseFont(heading);
  TTF_CloseFont(initials);
  TTF_CloseFont(numerals);
  FcConfigDestroy(config);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
