// One frame of the game's own scene, drawn off-screen, as a player sees it: the plain plot, the
// plot with the shop open, and with the action ring open over a bed, in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/FarmProgram.hpp"
#include "game/actions/CirclePanel.hpp"
#include "game/core/IDManager.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/placement/BuildingManager.hpp"
#include "game/shop/ShopWindow.hpp"

namespace {

// The game started headless on the simulated clock, its loading screen already gone.
class GameScene {
 public:
  GameScene()
      : data_(std::filesystem::temp_directory_path() /
              ("farm-bench-" + std::to_string(::getpid()))) {
    farm::app::Options options;
    options.headless = true;
    options.simClock = true;
    options.dataDir = data_.string();
    std::string error;
    program_ = farm::app::FarmProgram::Create(options, error);
    if (program_ != nullptr) Frames(240);
  }
  ~GameScene() {
    program_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
  }

  bool ok() const { return program_ != nullptr; }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) program_->RunFrame();
  }
  void Frame() { program_->RunFrame(); }

  // A bed put on the plot as a saved game restores it.
  farm::Buildable* PlaceBed() {
    for (engine::Asset* asset : farm::IDManager::allObjects) {
      auto* entry = dynamic_cast<farm::BuildableObject*>(asset);
      if (entry == nullptr || asset->name() != "BedEntry" || !entry->objectTemplate) continue;
      farm::BuildingManager* manager = farm::BuildingManager::instance.get();
      if (manager == nullptr || !manager->Build(*entry->objectTemplate, {0, 4.5f})) return nullptr;
      return program_->scene().FindComponent<farm::PlantBase>();
    }
    return nullptr;
  }

 private:
  std::filesystem::path data_;
  std::unique_ptr<farm::app::FarmProgram> program_;
};

void BM_GameSceneFramePlainPlot(benchmark::State& state) {
  GameScene game;
  if (!game.ok()) return state.SkipWithError("the game did not start");
  for (auto _ : state) game.Frame();
}
BENCHMARK(BM_GameSceneFramePlainPlot)->Unit(benchmark::kMillisecond);

void BM_GameSceneFrameShopOpen(benchmark::State& state) {
  GameScene game;
  if (!game.ok() || !farm::ShopWindow::instance) return state.SkipWithError("no shop");
  farm::ShopWindow::instance->Open();
  game.Frames(30);  // the opening animation has ended
  for (auto _ : state) game.Frame();
}
BENCHMARK(BM_GameSceneFrameShopOpen)->Unit(benchmark::kMillisecond);

void BM_GameSceneFrameRingOpen(benchmark::State& state) {
  GameScene game;
  farm::Buildable* bed = game.ok() ? game.PlaceBed() : nullptr;
  if (bed == nullptr || !farm::CirclePanel::instance) return state.SkipWithError("no ring");
  game.Frames(5);
  farm::CirclePanel::instance->OpenPanel(bed);
  game.Frames(30);
  for (auto _ : state) game.Frame();
}
BENCHMARK(BM_GameSceneFrameRingOpen)->Unit(benchmark::kMillisecond);

}  // namespace
