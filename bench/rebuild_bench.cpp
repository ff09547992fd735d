// Wall time of rebuilding a saved plot of 1,000 beds at start, in the farm program with the
// real clock: from the rebuild's first element to the game-loaded event, headless and in a
// window (a window needs a display; without one the program draws off-screen and says so in
// the label). The rebuild keeps its pace of three frames per bed, so this measures how fast
// frames run behind the loading screen. Target: at most 1.5 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/FarmProgram.hpp"
#include "bench/StoredGameSetup.hpp"
#include "engine/render/Renderer.hpp"
#include "game/persistence/SaveManager.hpp"

namespace {

namespace fs = std::filesystem;

std::string BedsDocument(int count) {
  std::string text =
      "<DATA>\n  <PlayerStats Money=\"500\" Exp=\"0\" Crystals=\"10\" Level=\"1\" />\n"
      "  <CScaFact>0</CScaFact>\n";
  for (int i = 0; i < count; ++i) {
    const float x = -4.5f + static_cast<float>(i % 40) * 0.25f;
    const float y = 0.5f + static_cast<float>(i / 40) * 0.3f;
    text += "  <BuildableObject BuildableObject=\"BedEntry\" X=\"" + std::to_string(x) + "\" Y=\"" +
            std::to_string(y) + "\" />\n";
  }
  return text + "</DATA>\n";
}

void RebuildBeds(benchmark::State& state, bool window) {
  const fs::path dir =
      fs::temp_directory_path() / ("farm_rebuild_bench_" + std::to_string(getpid()));
  for (auto _ : state) {
    fs::remove_all(dir);
    farm::bench::StoreGame(dir, BedsDocument(1000));
    farm::app::Options options;
    options.headless = !window;
    options.dataDir = dir.string();
    std::string error;
    auto program = farm::app::FarmProgram::Create(options, error);
    if (program == nullptr) {
      state.SkipWithError(error.c_str());
      break;
    }
    auto* save = program->scene().FindComponent<farm::SaveManager>();
    auto* renderer = program->scene().Service<engine::Renderer>();
    state.SetLabel(renderer != nullptr && renderer->isWindow() ? "window" : "off-screen");
    while (save->elementsTotal() == 0 && program->RunFrame()) {
    }
    const auto start = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    while (!save->gameLoaded() && program->RunFrame()) ++frames;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["beds"] = static_cast<double>(save->buildables.size());
    program->RequestQuit();
    program->RunFrame();
  }
  fs::remove_all(dir);
}

void BM_RebuildBedsHeadless(benchmark::State& state) {
  RebuildBeds(state, false);
}
void BM_RebuildBedsInAWindow(benchmark::State& state) {
  RebuildBeds(state, true);
}
BENCHMARK(BM_RebuildBedsHeadless)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildBedsInAWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
