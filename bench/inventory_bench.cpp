// Cost of the inventory at 1,000, 10,000 and 100,000 cells: adding one item (a cell copied from
// the template, sorted into its container and laid out), and using one (announced, removed and
// the container laid out again), beside their anchor, a bare copy and destruction of the cell
// template.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Item.hpp"
#include "game/inventory/InventoryManager.hpp"
#include "game/inventory/ItemCell.hpp"
#include "game/inventory/ItemGrid.hpp"

namespace {

struct FullInventory {
  static constexpr float kFrame = 1.0f / 60;

  explicit FullInventory(long cells) {
    farm::EventsManager::ResetForTests();
    scene.SetClock(&clock);
    cell.AddComponent<engine::RectTransform>();
    cell.AddComponent<engine::Image>();
    cell.AddComponent<engine::Button>();
    auto& script = cell.AddComponent<farm::ItemCell>();
    script.Icon = &cell.CreateChild("Icon").AddComponent<engine::Image>();
    script.Name = &cell.CreateChild("Name").AddComponent<engine::Text>();
    product.Name = "Пшеница";
    product.type = farm::Item::Type::Product;
    booster.Name = "Удобрение";
    booster.type = farm::Item::Type::Booster;
    {
      auto loading = scene.BeginLoading();
      engine::SceneObject& root = scene.CreateObject("InventoryCanvas");
      root.AddComponent<engine::Canvas>().SetScreenSize({1280, 720});
      inventory = &root.AddComponent<farm::InventoryManager>();
      inventory->CellTemplate = &script;
      inventory->Products = &Container(root, "Products");
      inventory->Boosters = &Container(root, "Boosters");
    }
    scene.RunFrame(kFrame);
    for (long i = 0; i < cells; ++i) inventory->AddObject(&product);
    scene.RunFrame(kFrame);
  }
  ~FullInventory() { farm::EventsManager::ResetForTests(); }

  engine::Transform& Container(engine::SceneObject& root, const char* name) {
    engine::SceneObject& container = scene.CreateObject(name, &root);
    auto& rect = container.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0};
    rect.pivot = {0, 0};
    container.AddComponent<farm::ItemGrid>();
    return container.transform();
  }

  engine::SimulatedClock clock;
  engine::Scene scene;
  engine::SceneObject cell{"InventoryCell"};
  farm::Item product;
  farm::Item booster;
  farm::InventoryManager* inventory = nullptr;
};

// Adds one product to a full container, then takes the last cell out again at the end of the
// frame (uses it), so the inventory keeps its size.
void BM_AddAndUseProduct(benchmark::State& state) {
  FullInventory full(state.range(0));
  for (auto _ : state) {
    farm::ItemCell* added = full.inventory->AddObject(&full.product);
    added->Use();
    full.scene.RunFrame(FullInventory::kFrame);
  }
  state.counters["cells"] = static_cast<double>(full.inventory->Objects.size());
}
BENCHMARK(BM_AddAndUseProduct)->Arg(1000)->Arg(10000)->Arg(100000);

// Adds into another, small container while the products are full: the cost of the rest.
void BM_AddAndUseBoosterBesideFullProducts(benchmark::State& state) {
  FullInventory full(state.range(0));
  for (auto _ : state) {
    farm::ItemCell* added = full.inventory->AddObject(&full.booster);
    added->Use();
    full.scene.RunFrame(FullInventory::kFrame);
  }
}
BENCHMARK(BM_AddAndUseBoosterBesideFullProducts)->Arg(1000)->Arg(10000)->Arg(100000);

// Uses the first product of a full container: every later cell moves up a slot.
void BM_UseFirstProduct(benchmark::State& state) {
  FullInventory full(state.range(0));
  for (auto _ : state) {
    full.inventory->Objects.front()->Use();
    full.scene.RunFrame(FullInventory::kFrame);
    state.PauseTiming();
    full.inventory->AddObject(&full.product);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UseFirstProduct)->Arg(1000)->Arg(10000);

// Anchor: the bare copy of the cell template into the container and its destruction.
void BM_AnchorCopyAndDestroyCell(benchmark::State& state) {
  FullInventory full(state.range(0));
  engine::SceneObject& container = full.inventory->Products->object();
  for (auto _ : state) {
    engine::SceneObject& copy = full.scene.Copy(full.cell, &container);
    full.scene.Destroy(copy);
    full.scene.RunFrame(FullInventory::kFrame);
  }
}
BENCHMARK(BM_AnchorCopyAndDestroyCell)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
