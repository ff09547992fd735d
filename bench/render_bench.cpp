// Drawing speed: one off-screen frame of a plot with 5,000 sprites (sorted, tinted, blended),
// and a frame of interface texts.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Scene.hpp"

namespace {

using namespace engine;

// A 100 × 50 diamond tile with clear corners, as the plot's tiles are.
std::shared_ptr<Texture> DiamondTile(std::uint32_t rgb) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 50, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 50; ++y) {
    const int half = (y < 25 ? y : 49 - y) * 2 + 1;
    SDL_Rect row{50 - half, y, 2 * half, 1};
    SDL_FillRect(surface, &row, 0xFF000000u | rgb);
  }
  return std::make_shared<Texture>("tile", surface);
}

void BM_FrameOf5000Sprites(benchmark::State& state) {
  Scene scene;
  Renderer& renderer = scene.AddService(Renderer::CreateOffscreen(1280, 720));
  scene.CreateObject("Main Camera").AddComponent<Camera>().orthographicSize = 5;
  std::vector<std::shared_ptr<Sprite>> sprites;
  for (std::uint32_t rgb : {0x7CC257u, 0x8B5A2Bu, 0xD8C070u, 0x5A9A3Cu}) {
    sprites.push_back(Sprite::WholeTexture(DiamondTile(rgb), 100));
  }
  // An isometric plot of 50 × 50 tiles with a crop on every tile, all in view.
  int made = 0;
  for (int i = 0; i < 50 && made < 5000; ++i) {
    for (int j = 0; j < 50 && made < 5000; ++j) {
      const float x = (i - j) * 0.17f;
      const float y = (i + j) * 0.085f - 4.2f;
      SceneObject& tile = scene.CreateObject("tile");
      tile.transform().SetPosition({x, y, 0});
      auto& r = tile.AddComponent<SpriteRenderer>();
      r.SetSprite(sprites[(i * 7 + j) % 2].get());
      ++made;
      if (made < 5000) {
        SceneObject& crop = scene.CreateObject("crop");
        crop.transform().SetPosition({x, y + 0.1f, 0});
        crop.transform().SetLocalScale({0.5f, 0.5f, 1});
        auto& c = crop.AddComponent<SpriteRenderer>();
        c.SetSprite(sprites[2 + (i % 2)].get());
        c.SetSortingOrder(1);
        c.SetColor({1, 0.9f, 0.9f, 1});
        ++made;
      }
    }
  }
  for (auto _ : state) {
    renderer.DrawFrame(scene);
    benchmark::DoNotOptimize(renderer.PixelAt(640, 360));
  }
  state.counters["sprites"] = static_cast<double>(renderer.spritesDrawn());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(renderer.spritesDrawn()));
}
BENCHMARK(BM_FrameOf5000Sprites)->Unit(benchmark::kMillisecond);

void BM_FrameOfInterfaceTexts(benchmark::State& state) {
  Scene scene;
  Renderer& renderer = scene.AddService(Renderer::CreateOffscreen(1280, 720));
  renderer.AddDrawPass([](Scene&, Painter& p) {
    for (int i = 0; i < 40; ++i) {
      const float y = static_cast<float>(i) * 18;
      p.FillRect({10, y, 400, 16}, {0, 0, 0, 0.4f});
      p.DrawText("Морковь готова: соберите урожай " + std::to_string(i % 8), {10, y, 400, 16},
                 {.size = 14, .color = Color::White()});
    }
  });
  for (auto _ : state) {
    renderer.DrawFrame(scene);
    benchmark::DoNotOptimize(renderer.PixelAt(20, 8));
  }
}
BENCHMARK(BM_FrameOfInterfaceTexts)->Unit(benchmark::kMillisecond);

}  // namespace
