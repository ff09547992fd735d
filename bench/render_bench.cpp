// Drawing speed: one off-screen frame of a plot with 5,000 sprites (sorted, tinted, blended),
// beside its anchor, the same sprites blitted from copies already at their drawn size in the
// same order; and a frame of interface texts.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/render/DrawOrder.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/ScaledTextureCache.hpp"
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
    // Half the row's width: 1 at y = 0, rising by 2 a row to 49 at y = 24 and 25, then back to 1
    // at y = 49. Pixels outside the row keep the new surface's zero alpha, which makes the corners
    // clear.
    const int half = (y < 25 ? y : 49 - y) * 2 + 1;
    SDL_Rect row{50 - half, y, 2 * half, 1};
    SDL_FillRect(surface, &row, 0xFF000000u | rgb);
  }
  return std::make_shared<Texture>("tile", surface);
}

// An isometric plot of 50 × 50 tiles with a crop on every tile, all in view.
struct Plot {
  Plot() : renderer(scene.AddService(Renderer::CreateOffscreen(1280, 720))) {
    camera = &scene.CreateObject("Main Camera").AddComponent<Camera>();
    camera->orthographicSize = 5;
    for (std::uint32_t rgb : {0x7CC257u, 0x8B5A2Bu, 0xD8C070u, 0x5A9A3Cu}) {
      sprites.push_back(Sprite::WholeTexture(DiamondTile(rgb), 100));
    }
    int made = 0;
    // 50 × 50 tiles with one crop each make exactly 5,000 objects, so the limit on `made` is
    // reached just as the loops end. Enlarging the grid alone would not add sprites.
    for (int i = 0; i < 50 && made < 5000; ++i) {
      for (int j = 0; j < 50 && made < 5000; ++j) {
        const float x = (i - j) * 0.17f;
        const float y = (i + j) * 0.085f - 4.2f;
        SceneObject& tile = scene.CreateObject("tile");
        tile.transform().SetPosition({x, y, 0});
        auto& r = tile.AddComponent<SpriteRenderer>();
        // 7i + j has the same parity as i + j, so the two ground sprites alternate like a
        // chessboard, while the crops change sprite from one i to the next.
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
  }
  // The renderers are given raw sprite pointers, so this vector must outlive the scene. Members
  // are destroyed in reverse order, which is why it stands before `scene`; `scene` in turn must
  // precede `renderer`, which refers to a service inside it.
  std::vector<std::shared_ptr<Sprite>> sprites;
  Scene scene;
  Renderer& renderer;
  Camera* camera = nullptr;
};

void BM_FrameOf5000Sprites(benchmark::State& state) {
  Plot plot;
  for (auto _ : state) {
    plot.renderer.DrawFrame(plot.scene);
    // Reading a pixel back makes the finished frame count as used.
    benchmark::DoNotOptimize(plot.renderer.PixelAt(640, 360));
  }
  state.counters["sprites"] = static_cast<double>(plot.renderer.spritesDrawn());
  state.counters["scaled copies"] = static_cast<double>(plot.renderer.scaledTextures().made());
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(plot.renderer.spritesDrawn()));
}

// The anchor: the same sprites, in the same order and at the same pixels, blitted from copies
// made once at their drawn size into a frame of the same kind, with nothing else to do.
void BM_Blit5000SpritesFromCopiesAtTheirSize(benchmark::State& state) {
  Plot plot;
  plot.renderer.DrawFrame(plot.scene);  // the camera learns the frame's size
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Renderer* device = SDL_CreateSoftwareRenderer(frame);
  struct Blit {
    DrawKey key;
    SDL_Texture* copy;
    SDL_Rect dest;
    Color tint;
  };
  // Keyed by texture and drawn size packed into one int: 72 by 36 becomes 720036. Sizes stay
  // distinct as long as the height is below 10000.
  std::map<std::pair<const Texture*, int>, SDL_Texture*> copies;
  std::vector<Blit> blits;
  const float k = plot.camera->UnitsPerPixel();
  // The last part of the sort key. std::sort is not stable, so sprites equal in order, z and y
  // need it to keep the order in which the scene lists them.
  std::size_t index = 0;
  for (SpriteRenderer* r : plot.scene.ComponentsOfType<SpriteRenderer>()) {
    const Sprite& sprite = *r->sprite();
    const Vec3 p = r->transform().position();
    const Vec3 scale = r->transform().lossyScale();
    const float w = sprite.size().x * scale.x;
    const float h = sprite.size().y * scale.y;
    // The pivot is a fraction of the sprite measured from its lower left, and world y points up. A
    // 1 by 0.5 sprite with its pivot at (0.5, 0.5) and its position at the origin has its top left
    // at (-0.5, 0.25).
    const Vec3 top_left = plot.camera->WorldToScreen(
        {p.x - sprite.pivot().x * w, p.y + (1 - sprite.pivot().y) * h, p.z});
    const SDL_Rect dest{static_cast<int>(top_left.x), static_cast<int>(top_left.y),
                        static_cast<int>(w / k), static_cast<int>(h / k)};
    // A reference into the map: a new key starts as null, and assigning `copy` below stores the
    // texture for later sprites of the same size.
    SDL_Texture*& copy = copies[{sprite.texture().get(), dest.w * 10000 + dest.h}];
    if (copy == nullptr) {
      SDL_Surface* scaled =
          SDL_CreateRGBSurfaceWithFormat(0, dest.w, dest.h, 32, SDL_PIXELFORMAT_ARGB8888);
      // SDL stretches linearly only between 32-bit surfaces of the same format, so `scaled` uses
      // the tile's ARGB8888.
      SDL_SoftStretchLinear(sprite.texture()->surface(), nullptr, scaled, nullptr);
      copy = SDL_CreateTextureFromSurface(device, scaled);
      SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(scaled);
    }
    blits.push_back({{r->sortingOrder(), p.z, p.y, index++}, copy, dest, r->color()});
  }
  std::sort(blits.begin(), blits.end(),
            [](const Blit& a, const Blit& b) { return DrawsBefore(a.key, b.key); });
  // Expects 0 to 1, which becomes 0 to 255; a value outside that range would not fit the byte.
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(v * 255)); };
  for (auto _ : state) {
    SDL_SetRenderDrawColor(device, 0, 0, 0, 255);
    SDL_RenderClear(device);
    for (const Blit& b : blits) {
      // Tint and alpha are state of the texture, and many blits share one copy, so both are set
      // again before every blit.
      SDL_SetTextureColorMod(b.copy, byte(b.tint.r), byte(b.tint.g), byte(b.tint.b));
      SDL_SetTextureAlphaMod(b.copy, byte(b.tint.a));
      SDL_RenderCopy(device, b.copy, nullptr, &b.dest);
    }
    // SDL may queue render commands; without the flush the loop could time the queueing and leave
    // out the drawing.
    SDL_RenderFlush(device);
    benchmark::DoNotOptimize(frame->pixels);
  }
  state.counters["sprites"] = static_cast<double>(blits.size());
  // Textures belong to the device and the device draws into `frame`, so they are released in that
  // order.
  for (auto& [key, copy] : copies) SDL_DestroyTexture(copy);
  SDL_DestroyRenderer(device);
  SDL_FreeSurface(frame);
}
BENCHMARK(BM_Blit5000SpritesFromCopiesAtTheirSize)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FrameOf5000Sprites)->Unit(benchmark::kMillisecond);

void BM_FrameOfInterfaceTexts(benchmark::State& state) {
  Scene scene;
  Renderer& renderer = scene.AddService(Renderer::CreateOffscreen(1280, 720));
  renderer.AddDrawPass([](Scene&, Painter& p) {
    // 40 rows, 18 pixels apart, fill the height: the last starts at 702 and ends at 718 of 720.
    // With i % 8 there are only eight different texts, each drawn five times a frame.
    for (int i = 0; i < 40; ++i) {
      const float y = static_cast<float>(i) * 18;
      p.FillRect({10, y, 400, 16}, {0, 0, 0, 0.4f});
      p.DrawText("Морковь готова: соберите урожай " + std::to_string(i % 8), {10, y, 400, 16},
                 {.size = 14, .color = Color::White()});
    }
  });
  for (auto _ : state) {
    renderer.DrawFrame(scene);
    // The pixel (20, 8) lies inside the first row's box.
    benchmark::DoNotOptimize(renderer.PixelAt(20, 8));
  }
}
BENCHMARK(BM_FrameOfInterfaceTexts)->Unit(benchmark::kMillisecond);

}  // namespace
