// Cost of one frame of dragging an object being placed over a 100 x 100 terrain: the pointer
// moves every frame, the placement controller moves the object on the tenth grid, and the
// physics step reports its overlaps with the cells and decides where it may be put down.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/input/Pointer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Building.hpp"
#include "game/farm/Cell.hpp"
#include "game/farm/CellManager.hpp"
#include "game/placement/BuildingManager.hpp"
#include "game/placement/PlayerControllerPC.hpp"

namespace {

// Counts the overlap reports its object receives.
class OverlapCounter : public engine::ComponentOf<OverlapCounter> {
 public:
  static constexpr const char* kTypeName = "OverlapCounter";
  long reports = 0;
  void OnOverlapStay(engine::Collider&) override { ++reports; }
  void OnOverlapEnd(engine::Collider&) override { ++reports; }
  template <class V>
  void Fields(V&) {}
};

struct DragOverTerrain {
  static constexpr float kFrame = 1.0f / 60;

  DragOverTerrain() {
    farm::EventsManager::ResetForTests();
    scene.SetClock(&clock);
    pointer = &scene.AddService(std::make_unique<engine::Pointer>());
    scene.AddService(std::make_unique<engine::PhysicsWorld>());
    scene.AddService(std::make_unique<engine::EventSystem>());

    tile.transform();
    auto& shape = tile.AddComponent<engine::Collider>();
    shape.shape = engine::Collider::Shape::Polygon;
    shape.points = {{0, -0.5f}, {1, 0}, {0, 0.5f}, {-1, 0}};
    tile.AddComponent<farm::Cell>();

    house.AddComponent<engine::SpriteRenderer>();
    house.AddComponent<engine::Collider>().size = {2, 1};
    house.AddComponent<engine::Body2D>();
    house.AddComponent<farm::Building>();
    house.AddComponent<OverlapCounter>();

    {
      auto loading = scene.BeginLoading();
      engine::SceneObject& eye = scene.CreateObject("Main Camera");
      eye.transform().SetPosition({0, 50, 0});
      camera = &eye.AddComponent<engine::Camera>();
      auto& controller = eye.AddComponent<farm::PlayerControllerPC>();
      controller.maxPosY = 100;
      manager = &scene.CreateObject("BuildingManager").AddComponent<farm::BuildingManager>();
      auto& terrain = scene.CreateObject("CellManager").AddComponent<farm::CellManager>();
      terrain.TerrainSize = {100, 100};
      terrain.Cell = &tile;
    }
    scene.RunFrame(kFrame);

    farm::Buildable* placed = manager->Build(*house.GetComponent<farm::Building>());
    counter = placed->object().GetComponent<OverlapCounter>();
    // Press on the object; from then on every frame is a drag step.
    start = camera->WorldToScreen(placed->transform().position()).xy();
    pointer->Update(true, start);
    scene.RunFrame(kFrame);
  }
  ~DragOverTerrain() { farm::EventsManager::ResetForTests(); }

  // One frame with the pointer at step `i` of a wide circle over the terrain.
  void Step(long i) {
    const float angle = static_cast<float>(i) * 0.01f;
    const float radius = 20 / camera->UnitsPerPixel();
    pointer->Update(true, {start.x + radius * std::cos(angle), start.y + radius * std::sin(angle)});
    scene.RunFrame(kFrame);
  }

  engine::SimulatedClock clock;
  engine::Scene scene;
  engine::SceneObject tile{"Tile"};
  engine::SceneObject house{"House"};
  engine::Pointer* pointer = nullptr;
  engine::Camera* camera = nullptr;
  farm::BuildingManager* manager = nullptr;
  OverlapCounter* counter = nullptr;
  engine::Vec2 start{};
};

void BM_DragOverTerrain(benchmark::State& state) {
  DragOverTerrain plot;
  long step = 0;
  const long before = plot.counter->reports;
  for (auto _ : state) plot.Step(step++);
  state.SetItemsProcessed(step);
  state.counters["overlaps_per_step"] =
      benchmark::Counter(static_cast<double>(plot.counter->reports - before) /
                         static_cast<double>(step > 0 ? step : 1));
}
BENCHMARK(BM_DragOverTerrain)->Unit(benchmark::kMicrosecond);

// The same plot with nothing being placed and the pointer up: what a frame costs anyway.
void BM_IdleFrameOverTerrain(benchmark::State& state) {
  DragOverTerrain plot;
  plot.manager->CancelBuild();
  plot.pointer->Update(false, plot.start);
  plot.scene.RunFrame(DragOverTerrain::kFrame);
  long frames = 0;
  for (auto _ : state) {
    plot.pointer->Update(false, plot.start);
    plot.scene.RunFrame(DragOverTerrain::kFrame);
    ++frames;
  }
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_IdleFrameOverTerrain)->Unit(benchmark::kMicrosecond);

}  // namespace
