/*
 * Keeps the picture in a memory surface, copies its changed areas to a texture and has an SDL
 * renderer show that texture. Canvas hands out the surface, remade when the window's pixel size
 * differs. Present uploads the areas and ends in ShowAgain, which also works alone to show the
 * last picture again. A remade surface starts without the old picture, so it has to be painted and
 * presented whole.
 */
#include "sdl/RendererPresenter.h"

#include <cmath>
#include <string>
#include <utility>

#include "sdl/SdlError.h"
#include "vcl/SysUtils.h"

namespace sdl {

namespace {

[[noreturn]] void CannotDraw(const std::string& whatWasTried) {
  throw Exception("Cannot draw in the window: " + SdlReason(whatWasTried));
}

}  // namespace

RendererPresenter::RendererPresenter(SDL_Window* window) : window_(window) {
  SDL_ClearError();
  // No vsync: a present never waits for the compositor's next frame, and the loop never wakes for one.
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) CannotDraw("SDL could not make a renderer for it (is OpenGL or OpenGL ES installed?)");
}

RendererPresenter::~RendererPresenter() {
  if (canvas_) SDL_FreeSurface(canvas_);
  // The texture goes before its renderer, because destroying the renderer would free the texture
  // too.
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
}

int RendererPresenter::PixelRatio() const {
  int units = 0;
  int pixels = 0;
  SDL_GetWindowSize(window_, &units, nullptr);
  SDL_GetWindowSizeInPixels(window_, &pixels, nullptr);
  // Rounds to a whole ratio: 1600 pixels over 800 units give 2, and so do 1200 over 800. A window
  // of zero width, or one without extra pixels, gives 1.
  return units > 0 && pixels > units ? static_cast<int>(std::lround(double(pixels) / units)) : 1;
}

SDL_Surface* RendererPresenter::Canvas() {
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  if (!canvas_ || canvas_->w != width || canvas_->h != height) Fit(width, height);
  return canvas_;
}

void RendererPresenter::Fit(int width, int height) {
  // The members become null as the old objects are freed, so if a step below throws, the
  // destructor does not free them a second time.
  if (canvas_) SDL_FreeSurface(std::exchange(canvas_, nullptr));
  if (texture_) SDL_DestroyTexture(std::exchange(texture_, nullptr));
  SDL_ClearError();
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!texture_) CannotDraw("SDL's renderer could not make a texture of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels");
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  canvas_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!canvas_) CannotDraw("no memory for a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels");
}

void RendererPresenter::Present(const std::vector<TRect>& areas) {
  if (!canvas_) return;
  const TRect whole{0, 0, canvas_->w, canvas_->h};
  for (const TRect& area : areas) {
    // Clipping to the canvas keeps the pixel pointer below inside its memory.
    const TRect part = area.Intersection(whole);
    if (part.IsEmpty()) continue;
    const SDL_Rect rect{part.Left, part.Top, part.Width(), part.Height()};
    // A pixel takes 4 bytes in ARGB8888, so an area at left 10, top 20 starts 20 pitches plus 40
    // bytes into the canvas.
    const auto* pixels = static_cast<const Uint8*>(canvas_->pixels) + part.Top * canvas_->pitch + part.Left * 4;
    SDL_UpdateTexture(texture_, &rect, pixels, canvas_->pitch);
  }
  ShowAgain();
}

void RendererPresenter::ShowAgain() {
  if (!texture_) return;
  // The renderer's back buffer holds nothing of the last frame: the whole texture goes every time.
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace sdl
