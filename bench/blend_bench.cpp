// What blending a flying reward's icon costs the software renderer per pixel: SDL's own blit
// (the renderer's per-pixel-alpha loop, as the painter draws it) beside a plain loop of ours
// over the same pixels, on a 2400x1080 frame of the game's format, 50 icons (the game's coin at
// the 78 pixels a reward draws it at 2400x1080, only its ink) a frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/InkPixels.hpp"
#include "engine/render/Texture.hpp"

namespace {

constexpr int kWidth = 2400;
constexpr int kHeight = 1080;
constexpr int kIcons = 50;
constexpr int kSide = 78;

struct FreeSurface {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, FreeSurface>;

// The game's frame, the coin scaled to a reward's size and cut to its ink, and the places of
// the 50 icons.
struct Setup {
  SurfacePtr frame{
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_XRGB8888)};
  SurfacePtr icon;
  engine::PixelRect ink;
  std::vector<SDL_Point> at;

  Setup() {
    SDL_FillRect(frame.get(), nullptr, 0x6BA85C);
    auto coin = engine::Texture::Load(std::string(FARM_RESOURCES_DIR) + "/sprites/coin.svg", 2);
    SurfacePtr scaled(
        SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888));
    if (coin && scaled) {
      SDL_SoftStretchLinear(coin.texture->surface(), nullptr, scaled.get(), nullptr);
      ink = engine::InkBounds(*scaled);
      icon.reset(SDL_CreateRGBSurfaceWithFormat(0, ink.w, ink.h, 32, SDL_PIXELFORMAT_ARGB8888));
      const SDL_Rect from{ink.x, ink.y, ink.w, ink.h};
      SDL_SetSurfaceBlendMode(scaled.get(), SDL_BLENDMODE_NONE);
      SDL_BlitSurface(scaled.get(), &from, icon.get(), nullptr);
    }
    for (int i = 0; i < kIcons; ++i) at.push_back({150 + (i * 257) % 2000, 100 + (i * 131) % 800});
  }
  std::int64_t pixels() const { return static_cast<std::int64_t>(kIcons) * ink.w * ink.h; }
};

void SdlBlit(benchmark::State& state) {
  Setup setup;
  if (!setup.icon) {
    state.SkipWithError("the coin did not load");
    return;
  }
  SDL_Renderer* device = SDL_CreateSoftwareRenderer(setup.frame.get());
  SDL_Texture* icon = SDL_CreateTextureFromSurface(device, setup.icon.get());
  SDL_SetTextureBlendMode(icon, SDL_BLENDMODE_BLEND);
  for (auto _ : state) {
    for (const SDL_Point& p : setup.at) {
      const SDL_Rect dst{p.x, p.y, setup.ink.w, setup.ink.h};
      SDL_RenderCopy(device, icon, nullptr, &dst);
    }
    SDL_RenderFlush(device);
  }
  state.SetItemsProcessed(state.iterations() * setup.pixels());
  state.counters["ink px"] = static_cast<double>(setup.ink.w * setup.ink.h);
  SDL_DestroyTexture(icon);
  SDL_DestroyRenderer(device);
}

// "Over" with straight alpha, a division by 255 rounded, no branch per pixel.
void PlainLoop(benchmark::State& state) {
  Setup setup;
  if (!setup.icon) {
    state.SkipWithError("the coin did not load");
    return;
  }
  const SDL_Surface& icon = *setup.icon;
  SDL_Surface& frame = *setup.frame;
  for (auto _ : state) {
    for (const SDL_Point& p : setup.at) {
      for (int y = 0; y < icon.h; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(icon.pixels) + y * icon.pitch);
        auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame.pixels) +
                                                     (p.y + y) * frame.pitch) +
                    p.x;
        for (int x = 0; x < icon.w; ++x) {
          const std::uint32_t s = src[x];
          const std::uint32_t d = dst[x];
          const std::uint32_t a = s >> 24;
          const std::uint32_t keep = 255 - a;
          std::uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * keep + 0x800080u;
          rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
          std::uint32_t g = (s & 0xFF00u) * a + (d & 0xFF00u) * keep + 0x8000u;
          g = ((g + ((g >> 8) & 0xFF00u)) >> 8) & 0xFF00u;
          dst[x] = rb | g;
        }
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * setup.pixels());
}

BENCHMARK(SdlBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
