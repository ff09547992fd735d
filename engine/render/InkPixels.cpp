/*
 * Cuts pictures down to the pixels that show and composes a line of letters over its shadow.
 * InkBounds finds the rectangle that InkView and InkTexture take, and InkTexture draws on InkView
 * to hand that part to the device. WithShadow stands apart: it reads one surface and builds a
 * larger one, which the caller frees. The code reads four bytes per pixel with the alpha in the
 * top byte, so a surface in another layout would give wrong results.
 */
#include "engine/render/InkPixels.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// Steps by the pitch, which counts bytes and may exceed four times the width when rows are padded.
const std::uint32_t* Row(const SDL_Surface& surface, int y) {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface.pixels) +
                                                y * surface.pitch);
}

std::uint32_t Channel(std::uint32_t pixel, int shift) {
  return (pixel >> shift) & 0xFFu;
}

}  // namespace

PixelRect InkBounds(const SDL_Surface& surface) {
  int left = surface.w;
  int right = -1;
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < surface.h; ++y) {
    const std::uint32_t* row = Row(surface, y);
    int first = 0;
    while (first < surface.w && (row[first] >> 24) == 0) ++first;
    if (first == surface.w) continue;
    // This scan needs no bound: the row is known to hold ink at `first`, so it stops there at the
    // latest.
    int last = surface.w - 1;
    while ((row[last] >> 24) == 0) --last;
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return {};
  // Both ends are inclusive, hence the added ones: ink in columns 3 to 7 and rows 2 to 4 gives {3,
  // 2, 5, 3}.
  return {left, top, right - left + 1, bottom - top + 1};
}

SDL_Surface* InkView(SDL_Surface& surface, const PixelRect& ink) {
  if (ink.w <= 0 || ink.h <= 0) return nullptr;
  auto* first = static_cast<std::uint8_t*>(surface.pixels) + ink.y * surface.pitch + ink.x * 4;
  // The view keeps the whole surface's pitch, so stepping down one row skips the pixels outside
  // the ink.
  return SDL_CreateRGBSurfaceWithFormatFrom(first, ink.w, ink.h, 32, surface.pitch,
                                            surface.format->format);
}

SDL_Texture* InkTexture(SDL_Renderer& device, SDL_Surface& surface, const PixelRect& ink) {
  // The ink's pixels are handed to the device from inside the surface, without a copy first.
  SDL_Surface* view = InkView(surface, ink);
  if (view == nullptr) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(&device, view);
  // The texture holds its own copy of the pixels by now, and freeing the view leaves the surface's
  // pixels alone.
  SDL_FreeSurface(view);
  if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

SDL_Surface* WithShadow(const SDL_Surface& glyphs, std::uint32_t text_rgb,
                        std::uint32_t shadow_argb, int dx, int dy) {
  const int w = glyphs.w + std::abs(dx);
  const int h = glyphs.h + std::abs(dy);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out == nullptr) return nullptr;
  // Whichever of the two lies further left or up starts at zero. With dx = -2 the letters start at
  // column 2 and the shadow at 0; with dx = 3 the letters start at 0 and the shadow at 3.
  const int text_x = std::max(0, -dx);
  const int text_y = std::max(0, -dy);
  const int shadow_x = std::max(0, dx);
  const int shadow_y = std::max(0, dy);
  const double shadow_alpha = Channel(shadow_argb, 24) / 255.0;
  // The coverage of the letters at a pixel of the new surface, placed at (x0, y0).
  const auto coverage = [&](int x, int y, int x0, int y0) -> double {
    const int gx = x - x0;
    const int gy = y - y0;
    if (gx < 0 || gy < 0 || gx >= glyphs.w || gy >= glyphs.h) return 0;
    return Channel(Row(glyphs, gy)[gx], 24) / 255.0;
  };
  for (int y = 0; y < h; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < w; ++x) {
      const double letter = coverage(x, y, text_x, text_y);
      const double shade = coverage(x, y, shadow_x, shadow_y) * shadow_alpha;
      // The letters over their shadow: what shows of the shadow is what the letters leave.
      const double alpha = letter + shade * (1 - letter);
      std::uint32_t pixel = 0;
      // Where neither letter nor shadow covers the pixel it stays zero, which also keeps the
      // division below from dividing by zero.
      if (alpha > 0) {
        pixel = static_cast<std::uint32_t>(std::lround(alpha * 255)) << 24;
        for (const int shift : {16, 8, 0}) {
          // The colour is stored unmultiplied by alpha, so the weighted sum is divided by it. With
          // letter 0.5 and shade 0.5, alpha is 0.75 and the pixel takes two thirds of the text
          // colour and one third of the shadow's.
          const double mixed = (Channel(text_rgb, shift) * letter +
                                Channel(shadow_argb, shift) * shade * (1 - letter)) /
                               alpha;
          pixel |= static_cast<std::uint32_t>(std::lround(mixed)) << shift;
        }
      }
      row[x] = pixel;
    }
  }
  return out;
}

}  // namespace engine
