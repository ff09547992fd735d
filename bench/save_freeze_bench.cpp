// The freeze a save costs a player with 1,000 objects on the plot: the game's own scene at phone
// size, a saved farm of every kind (beds with wheat, chickens, mills, fences, apple trees)
// rebuilt from its embedded storage, then the game's save request timed whole (the document
// written, posted and committed to disk by the service). Beside it, in the same run: the
// document alone, and the anchor, the same bytes written to a file and synced, which is the
// least a save that survives a power cut can cost. Every save differs from the last (the money
// moves on), as a real one does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/FarmProgram.hpp"
#include "bench/StoredGameSetup.hpp"
#include "engine/platform/Log.hpp"
#include "engine/time/DateTime.hpp"
#include "engine/time/DateTimeText.hpp"
#include "game/core/EventsManager.hpp"
#include "game/persistence/SaveManager.hpp"
#include "game/progression/PlayerStats.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kObjects = 1000;

std::string Point(const char* x, const char* y, float px, float py) {
  return std::string(" ") + x + "=\"" + std::to_string(px) + "\" " + y + "=\"" +
         std::to_string(py) + "\"";
}

// 1,000 objects: 200 beds each with a growing wheat, and 150 each of chickens, mills, fences
// and apple trees, at the simulated clock's times.
std::string FarmDocument() {
  const engine::DateTime start(2019, 5, 14, 13, 30, 0, 0, engine::DateTimeKind::Local);
  const auto at = [&start](double seconds) {
    return engine::FormatRoundTrip(start + engine::TimeSpan::FromSeconds(seconds));
  };
  std::string beds;
  std::string crops;
  for (int i = 0; i < 200; ++i) {
    // Apart enough that no bed's collider covers another's point, as beds on tiles are.
    const float x = -9.0f + static_cast<float>(i % 20) * 1.0f;
    const float y = 0.5f + static_cast<float>(i / 20) * 1.0f;
    beds += "  <BuildableObject BuildableObject=\"BedEntry\"" + Point("X", "Y", x, y) + " />\n";
    crops += "  <Plant BuildableObject=\"WheatEntry\" PlantedTime=\"" + at(0) + "\" EndTime=\"" +
             at(600) + "\" TimeLeftDT=\"0001-01-01T00:10:00\" SproutTime=\"" + at(300) +
             "\" MatureTime=\"" + at(600) + "\" DryTime=\"" + at(900) + "\"" +
             Point("PX", "PY", x, y) + " />\n";
  }
  std::string others;
  for (int i = 0; i < 150; ++i) {
    const float x = -4.5f + static_cast<float>(i % 15) * 0.6f;
    const float y = 0.7f + static_cast<float>(i / 15) * 0.9f;
    others += "  <Animal BuildableObject=\"ChickenEntry\" BuildedTime=\"" + at(0) +
              "\" EndTime=\"" + at(30) + "\" Rotated=\"false\"" + Point("X", "Y", x, y) + " />\n";
    others += "  <Building BuildableObject=\"MillEntry\" BuildedTime=\"" + at(0) + "\" EndTime=\"" +
              at(90) + "\"" + Point("X", "Y", x + 0.2f, y) + " />\n";
    others +=
        "  <Decoraion BuildableObject=\"FenceEntry\"" + Point("X", "Y", x + 0.3f, y) + " />\n";
    others += "  <Tree BuildableObject=\"AppleTreeEntry\"" + Point("X", "Y", x + 0.4f, y) + " />\n";
  }
  return "<DATA>\n  <PlayerStats Money=\"5000\" Exp=\"10\" Crystals=\"10\" Level=\"5\" />\n"
         "  <CScaFact>0</CScaFact>\n" +
         beds + crops + others + "</DATA>\n";
}

// The log's lines (a document per save) would drown the figures.
class NoLog final : public engine::LogSink {
 public:
  void Write(std::string_view) override {}
};

// The game started headless at phone size on the saved farm, its rebuild over.
class SavedFarm {
 public:
  SavedFarm() : dir_(fs::temp_directory_path() / ("farm_save_freeze_" + std::to_string(getpid()))) {
    engine::Log::SetSink(std::make_unique<NoLog>());
    fs::remove_all(dir_);
    farm::bench::StoreGame(dir_, FarmDocument());
    farm::app::Options options;
    options.headless = true;
    options.simClock = true;
    options.dataDir = dir_.string();
    options.width = 2400;
    options.height = 1080;
    std::string error;
    program_ = farm::app::FarmProgram::Create(options, error);
    if (program_ == nullptr) return;
    save_ = program_->scene().FindComponent<farm::SaveManager>();
    while (!save_->gameLoaded() && program_->RunFrame()) {
    }
  }
  ~SavedFarm() {
    program_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // The whole farm came back.
  bool ok() const { return save_ != nullptr && save_->buildables.size() == kObjects; }
  farm::SaveManager& save() const { return *save_; }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
  std::unique_ptr<farm::app::FarmProgram> program_;
  farm::SaveManager* save_ = nullptr;
};

void BM_SaveRequestWith1000Objects(benchmark::State& state) {
  SavedFarm farm;
  if (!farm.ok()) return state.SkipWithError("the saved farm did not come back whole");
  const std::size_t before = farm.save().uploads();
  for (auto _ : state) {
    ++farm::PlayerStats::ps->Money;
    farm::EventsManager::OnSaveGame();
  }
  if (farm.save().uploads() - before != static_cast<std::size_t>(state.iterations()))
    state.SkipWithError("a save did not get through");
  state.counters["bytes"] = static_cast<double>(farm.save().saveString.size());
}
BENCHMARK(BM_SaveRequestWith1000Objects)->Unit(benchmark::kMillisecond)->MinTime(1);

void BM_SaveDocumentWith1000Objects(benchmark::State& state) {
  SavedFarm farm;
  if (!farm.ok()) return state.SkipWithError("the saved farm did not come back whole");
  for (auto _ : state) {
    ++farm::PlayerStats::ps->Money;
    const std::string text = farm.save().BuildDocument();
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_SaveDocumentWith1000Objects)->Unit(benchmark::kMillisecond)->MinTime(1);

// The anchor: the same document's bytes written to a file in the same folder and synced.
void BM_SyncedWriteOfTheSameBytes(benchmark::State& state) {
  SavedFarm farm;
  if (!farm.ok()) return state.SkipWithError("the saved farm did not come back whole");
  std::string text = farm.save().BuildDocument();
  const fs::path file = farm.dir() / "anchor.xml";
  for (auto _ : state) {
    text[text.size() / 2] ^= 1;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool written =
        fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!written) return state.SkipWithError("cannot write the anchor's file");
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SyncedWriteOfTheSameBytes)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
