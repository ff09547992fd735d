// The task list's and the machinery's share of a frame: a frame of the game's own scene with
// the tasks window open (the three task rows, the quest panel, the plot drawn through a
// counting painter), and the machinery watching 1,000 to 100,000 growing crops for the one
// that ripens first.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/ContentSetup.hpp"
#include "engine/assets/Catalogue.hpp"
#include "engine/assets/CatalogueLoader.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"
#include "engine/ui/CanvasDrawing.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiPainter.hpp"
#include "game/actions/TechniqueManager.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Plant.hpp"
#include "game/tasks/TasksWindow.hpp"

namespace {

class CountingPainter : public engine::UiPainter {
 public:
  std::int64_t drawn = 0;
  void DrawImage(const engine::Sprite*, const engine::ScreenRect&, engine::Color,
                 const engine::ScreenRect&) override {
    ++drawn;
  }
  void DrawText(std::string_view, const engine::ScreenRect&, const engine::TextStyle&,
                const engine::ScreenRect&) override {
    ++drawn;
  }
};

void BM_FrameWithTheTasksWindowOpen(benchmark::State& state) {
  engine::SimulatedClock clock;
  engine::Scene scene;
  scene.SetClock(&clock);
  scene.AddService(std::make_unique<engine::PhysicsWorld>());
  scene.AddService(std::make_unique<engine::EventSystem>());
  auto& catalogue = scene.AddService(std::make_unique<engine::Catalogue>());
  const engine::ContentTypes types = farm::app::GameContentTypes();
  const auto resources = farm::app::ResourcesDirectory();
  if (!engine::LoadCatalogue(resources / "manifest.json", types, catalogue) ||
      !engine::LoadScene(scene, resources / "scenes" / "farm.json", types, &catalogue)) {
    state.SkipWithError("cannot load the game's scene");
    return;
  }
  for (int i = 0; i < 60; ++i) scene.RunFrame(1.0f / 60);  // the task rows draw their content
  auto* window = scene.FindComponent<farm::TasksWindow>();
  if (window == nullptr) {
    state.SkipWithError("no tasks window");
    return;
  }
  window->Open();
  for (int i = 0; i < 30; ++i) scene.RunFrame(1.0f / 60);
  CountingPainter painter;
  for (auto _ : state) {
    scene.RunFrame(1.0f / 60);
    engine::DrawCanvases(scene, painter);
  }
  benchmark::DoNotOptimize(painter.drawn);
  farm::EventsManager::ResetForTests();
}
BENCHMARK(BM_FrameWithTheTasksWindowOpen)->Unit(benchmark::kMicrosecond);

// Growing crops announced to the machinery, with the plain frame of the same crops beside it.
void Crops(benchmark::State& state, bool watched) {
  const int count = static_cast<int>(state.range(0));
  engine::SimulatedClock clock;
  engine::Scene scene;
  scene.SetClock(&clock);
  if (watched) scene.CreateObject("Machinery").AddComponent<farm::TechniqueManager>();
  scene.RunFrame(0.02f);
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& object = scene.CreateObject("Carrot");
    auto& plant = object.AddComponent<farm::Plant>();
    plant.GrowthTimeSec = 3600.0f + static_cast<float>(i % 100);  // none ripens in the run
    farm::EventsManager::OnBuilded(&plant);
  }
  scene.RunFrame(0.02f);  // first frames: every clock starts, the watcher sorts them in
  scene.RunFrame(0.02f);
  for (auto _ : state) scene.RunFrame(0.02f);
  state.SetItemsProcessed(state.iterations() * count);
  farm::EventsManager::ResetForTests();
}
void BM_FrameOfGrowingCrops(benchmark::State& state) {
  Crops(state, false);
}
void BM_FrameOfGrowingCropsWatchedByTheMachinery(benchmark::State& state) {
  Crops(state, true);
}
BENCHMARK(BM_FrameOfGrowingCrops)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOfGrowingCropsWatchedByTheMachinery)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
