// One frame of a busy farm: growing crops standing on their beds, with the physics world the
// game runs, beside its anchor: a plain loop over as many crop timers. Then the same frame with
// drawing. Each at 1,000, 10,000 and 100,000 crops; a table at the end shows how cost grows.
// Growing crops sleep until their next stage, so the last measures the frame in which every
// crop sprouts at once, what such a frame costs when everything changes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/GrowthTable.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"

namespace {

constexpr float kFrame = 0.02f;

// The anchor: what a crop's tick decides, on plain data in one array.
struct CropTimer {
  std::int64_t end = 0;  // ticks
  std::int64_t sprout = 0;
  std::int64_t mature = 0;
  std::int64_t dry = 0;
  bool ready = false;
  int stage = 0;
};

void BM_CropTimersPlainLoop(benchmark::State& state) {
  constexpr std::int64_t kSecond = engine::TimeSpan::kTicksPerSecond;
  constexpr std::int64_t kRunOut = kSecond / 10;
  std::int64_t now = engine::DateTime(2019, 5, 14, 13, 30, 0).Ticks();
  std::vector<CropTimer> timers(static_cast<std::size_t>(state.range(0)));
  for (CropTimer& t : timers) {
    t = {now + 3600 * kSecond, now + 1800 * kSecond, now + 3600 * kSecond, now + 3610 * kSecond};
  }
  for (auto _ : state) {
    now += static_cast<std::int64_t>(kFrame * kSecond);
    for (CropTimer& t : timers) {
      t.ready = t.end - now <= kRunOut;
      t.stage = now > t.dry ? 3 : now > t.mature ? 2 : now > t.sprout ? 1 : 0;
    }
    benchmark::DoNotOptimize(timers.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A farm of `count` crops on beds, 100 to a row, with the physics world; with `drawn`, also an
// off-screen frame, a camera over the first rows and a picture for every stage and bed.
struct Farm {
  Farm(int count, bool drawn, float growth_s = kGrowthS) {
    scene.SetClock(&clock);
    scene.AddService(std::make_unique<engine::PhysicsWorld>());
    if (drawn) {
      renderer = &scene.AddService(engine::Renderer::CreateOffscreen(1280, 720));
      engine::SceneObject& eye = scene.CreateObject("Main Camera");
      eye.transform().SetPosition({8, 4, -10});
      eye.AddComponent<engine::Camera>().orthographicSize = 5;
      picture =
          engine::Sprite::WholeTexture(engine::Texture::Solid("bed", 100, 50, 0xFF8B5A2Bu), 100);
    }
    auto crop = CropTemplate(growth_s);
    auto bed = BedTemplate();
    for (int i = 0; i < count; ++i) {
      const engine::Vec3 at{static_cast<float>(i % 100), static_cast<float>(i / 100), 0};
      auto& base = *scene.Copy(*bed, nullptr, at).GetComponent<farm::PlantBase>();
      auto& plant =
          *scene.Copy(*crop, nullptr, at + engine::Vec3{0, 0, 1}).GetComponent<farm::Plant>();
      plant.ParentPB = &base;
      base.Occupe(plant);
      base.InCell = true;
      base.SetBuild();
      plant.SetBuild();
    }
    scene.RunFrame(kFrame);  // first frames: every clock starts
  }

  // Thirty days: the crops keep growing however many frames a run takes.
  static constexpr float kGrowthS = 30 * 24 * 3600;

  std::unique_ptr<engine::SceneObject> CropTemplate(float growth_s) const {
    auto root = std::make_unique<engine::SceneObject>("Carrot");
    root->AddComponent<engine::Collider>();
    auto& plant = root->AddComponent<farm::Plant>();
    plant.GrowthTimeSec = growth_s;
    plant.SeedsSR = &Stage(*root, "Seeds");
    plant.SproutSR = &Stage(*root, "Sprout");
    plant.MatureSR = &Stage(*root, "Mature");
    plant.DrySR = &Stage(*root, "Dry");
    return root;
  }
  engine::SpriteRenderer& Stage(engine::SceneObject& root, const char* name) const {
    auto& stage = root.CreateChild(name).AddComponent<engine::SpriteRenderer>();
    stage.SetSprite(picture.get());
    stage.transform().SetLocalScale({0.5f, 0.5f, 1});
    return stage;
  }
  std::unique_ptr<engine::SceneObject> BedTemplate() const {
    auto root = std::make_unique<engine::SceneObject>("Bed");
    root->AddComponent<engine::SpriteRenderer>().SetSprite(picture.get());
    root->AddComponent<engine::Collider>();
    root->AddComponent<farm::PlantBase>();
    return root;
  }

  engine::SimulatedClock clock;
  std::shared_ptr<engine::Sprite> picture;
  engine::Scene scene;
  engine::Renderer* renderer = nullptr;
};

void BM_FrameWithGrowingCrops(benchmark::State& state) {
  Farm farm(static_cast<int>(state.range(0)), /*drawn=*/false);
  for (auto _ : state) farm.scene.RunFrame(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DrawnFrameWithGrowingCrops(benchmark::State& state) {
  Farm farm(static_cast<int>(state.range(0)), /*drawn=*/true);
  for (auto _ : state) farm.scene.RunFrame(kFrame);
  state.counters["sprites"] = static_cast<double>(farm.renderer->spritesDrawn());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FrameWhereEveryCropSprouts(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto farm = std::make_unique<Farm>(static_cast<int>(state.range(0)), /*drawn=*/false, 10.0f);
    farm->clock.Advance(engine::TimeSpan::FromSeconds(5));  // the next frame passes the sprout
    state.ResumeTiming();
    farm->scene.RunFrame(kFrame);
    state.PauseTiming();
    farm.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_CropTimersPlainLoop)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithGrowingCrops)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnFrameWithGrowingCrops)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWhereEveryCropSprouts)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(10)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::GrowthTable::Main(argc, argv,
                                  {{"BM_FrameWithGrowingCrops", "BM_CropTimersPlainLoop"},
                                   {"BM_DrawnFrameWithGrowingCrops", "BM_CropTimersPlainLoop"}});
}
