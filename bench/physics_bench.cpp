// Cost of one physics step on a plot-sized scene: 2,000 colliders, 200 of them moving triggers
// with bodies (objects being dragged, machines driving) over 1,800 diamond cells; and of a
// point query on the same scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/scene/Scene.hpp"

namespace {

// Both benchmarks share this setup. The scene owns the world and the objects, so `world` and
// `movers` are plain pointers that hold only while the scene lives.
struct Plot {
  static constexpr int kCellsX = 45;
  static constexpr int kCellsY = 40;
  static constexpr int kMovers = 200;

  Plot() {
    world = &scene.AddService(std::make_unique<engine::PhysicsWorld>());
    for (int i = 0; i < kCellsX; ++i) {
      for (int j = 0; j < kCellsY; ++j) {
        engine::SceneObject& cell = scene.CreateObject("cell");
        // Diamond grid: neighbours share edges.
        cell.transform().SetPosition(
            {static_cast<float>(i - j), 0.5f * static_cast<float>(i + j), 0});
        engine::Collider& c = cell.AddComponent<engine::Collider>();
        c.shape = engine::Collider::Shape::Polygon;
        c.points = {{0, -0.5f}, {1, 0}, {0, 0.5f}, {-1, 0}};
      }
    }
    for (int k = 0; k < kMovers; ++k) {
      engine::SceneObject& mover = scene.CreateObject("mover");
      engine::Collider& c = mover.AddComponent<engine::Collider>();
      c.size = {0.8f, 0.4f};
      c.SetTrigger(true);
      mover.AddComponent<engine::Body2D>();
      movers.push_back(&mover);
    }
    Move(0);
  }

  // Keeps every mover within 10 units of (0, 20) on each axis, well inside the grid, so each goes
  // on overlapping cells. One step adds 0.05 to the phase, moving x by at most 0.185; the offset k
  // spreads the movers out.
  void Move(int step) {
    for (std::size_t k = 0; k < movers.size(); ++k) {
      const float phase = 0.05f * static_cast<float>(step) + static_cast<float>(k);
      movers[k]->transform().SetPosition(
          {10 * std::sin(phase * 0.37f), 20 + 10 * std::cos(phase * 0.23f), -1});
    }
  }

  engine::Scene scene;
  engine::PhysicsWorld* world = nullptr;
  std::vector<engine::SceneObject*> movers;
};

void BM_PhysicsStep(benchmark::State& state) {
  Plot plot;
  int step = 0;
  for (auto _ : state) {
    // The constructor has used step 0, so counting up first makes even the first measured step see
    // moved colliders.
    plot.Move(++step);
    plot.world->PhysicsStep(plot.scene);
  }
  state.counters["colliders"] = Plot::kCellsX * Plot::kCellsY + Plot::kMovers;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_OverlapPoint(benchmark::State& state) {
  Plot plot;
  float x = 0;
  for (auto _ : state) {
    // Sweeps x from -10 to just past 10 in steps of 0.37, so that successive queries hit different
    // cells.
    x = x > 10 ? -10 : x + 0.37f;
    benchmark::DoNotOptimize(plot.world->FirstAt(plot.scene, {x, 20}));
  }
}
BENCHMARK(BM_OverlapPoint)->Unit(benchmark::kMicrosecond);

}  // namespace
