// One frame of a busy farm: 10,000 growing crops standing on their beds.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/physics/Collider.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"

namespace {

std::unique_ptr<engine::SceneObject> CropTemplate() {
  auto root = std::make_unique<engine::SceneObject>("Carrot");
  root->AddComponent<engine::Collider>();
  auto& plant = root->AddComponent<farm::Plant>();
  plant.GrowthTimeSec = 3600;  // keeps growing for the whole run
  plant.SeedsSR = &root->CreateChild("Seeds").AddComponent<engine::SpriteRenderer>();
  plant.SproutSR = &root->CreateChild("Sprout").AddComponent<engine::SpriteRenderer>();
  plant.MatureSR = &root->CreateChild("Mature").AddComponent<engine::SpriteRenderer>();
  plant.DrySR = &root->CreateChild("Dry").AddComponent<engine::SpriteRenderer>();
  return root;
}

std::unique_ptr<engine::SceneObject> BedTemplate() {
  auto root = std::make_unique<engine::SceneObject>("Bed");
  root->AddComponent<engine::SpriteRenderer>();
  root->AddComponent<engine::Collider>();
  root->AddComponent<farm::PlantBase>();
  return root;
}

void BM_FrameWithGrowingCrops(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::SimulatedClock clock;
  engine::Scene scene;
  scene.SetClock(&clock);
  auto crop = CropTemplate();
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
  scene.RunFrame(0.02f);  // first frames: every clock starts
  for (auto _ : state) scene.RunFrame(0.02f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithGrowingCrops)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
