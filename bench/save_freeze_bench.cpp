// The freeze a save costs a player with 1,000 and 10,000 objects on the plot: the game's own
// scene at phone size, a saved farm of every kind rebuilt from its embedded storage, then
//   - the save request's freeze (the document written, printed and handed to the upload),
//   - the pause hook's freeze (the same, returning once the upload has left the process),
//   - the save until it is stored: the request and the wait for the service's answer, which
//     comes once the document is committed to disk (the next frame takes it);
// beside, in the same run, the document alone and the anchor, the same bytes written to a file
// and synced, which is the least a save that survives a power cut can cost. Every save differs
// from the last (the money moves on), as a real one does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/FarmProgram.hpp"
#include "bench/SaveMaker.hpp"
#include "bench/StoredGameSetup.hpp"
#include "engine/platform/Log.hpp"
#include "engine/time/DateTime.hpp"
#include "engine/time/DateTimeText.hpp"
#include "engine/time/SimulatedClock.hpp"
#include "game/core/EventsManager.hpp"
#include "game/persistence/SaveManager.hpp"
#include "game/progression/PlayerStats.hpp"

namespace {

namespace fs = std::filesystem;

std::string Point(const char* x, const char* y, float px, float py) {
  return std::string(" ") + x + "=\"" + std::to_string(px) + "\" " + y + "=\"" +
         std::to_string(py) + "\"";
}

// 1,000 objects by hand: 200 beds each with a growing wheat, and 150 each of chickens, mills,
// fences and apple trees, at the simulated clock's times.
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
  explicit SavedFarm(int objects)
      : dir_(fs::temp_directory_path() / ("farm_save_freeze_" + std::to_string(getpid()))) {
    engine::Log::SetSink(std::make_unique<NoLog>());
    fs::remove_all(dir_);
    // Larger farms as make_save lays them out, on a terrain grown to hold them.
    const std::string document =
        objects == 1000 ? FarmDocument()
                        : bench::MakeSave({objects, 0, 0}, engine::SimulatedClock().Now());
    // Every placed object's element names its record.
    for (std::size_t at = document.find(" BuildableObject=\""); at != std::string::npos;
         at = document.find(" BuildableObject=\"", at + 1))
      ++placed_;
    farm::bench::StoreGame(dir_, document);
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

  // The whole save was rebuilt (a crop that withered since is gone, as in play).
  bool ok() const {
    return save_ != nullptr && save_->gameLoaded() && save_->elementsTotal() > placed_ &&
           save_->elementsDone() == save_->elementsTotal() && save_->buildables.size() > 0;
  }
  std::string missing() const {
    return "the saved farm did not come back: " +
           std::to_string(save_ != nullptr ? save_->elementsDone() : 0) + " elements rebuilt";
  }
  farm::SaveManager& save() const { return *save_; }
  farm::app::FarmProgram& program() const { return *program_; }
  const fs::path& dir() const { return dir_; }
  // Frames until the service's answer to the save is taken.
  void UntilStored() {
    while (save_->uploading() && program_->RunFrame()) {
    }
  }

 private:
  std::size_t placed_ = 0;
  fs::path dir_;
  std::unique_ptr<farm::app::FarmProgram> program_;
  farm::SaveManager* save_ = nullptr;
};

// Every save must get through: a failed one would measure nothing.
void CheckSaved(benchmark::State& state, const SavedFarm& farm, std::size_t before) {
  if (farm.save().uploads() - before != static_cast<std::size_t>(state.iterations()))
    state.SkipWithError("a save did not get through");
  state.counters["bytes"] = static_cast<double>(farm.save().saveString.size());
  state.counters["objects"] = static_cast<double>(farm.save().buildables.size());
}

// Times `save` in every round, and the wait until the service's answer (the save on its disk)
// is in when `timed_until_stored`; the frames that take the answer run with the timer stopped.
// A pause is followed by its resume.
void TimeSaves(benchmark::State& state, void (*save)(SavedFarm&), bool timed_until_stored) {
  SavedFarm farm(static_cast<int>(state.range(0)));
  if (!farm.ok()) return state.SkipWithError(farm.missing().c_str());
  const std::size_t before = farm.save().uploads();
  for (auto _ : state) {
    ++farm::PlayerStats::ps->Money;
    save(farm);
    if (timed_until_stored) farm.save().WaitForAnswer();
    state.PauseTiming();
    farm.program().SetPaused(false);
    farm.UntilStored();
    state.ResumeTiming();
  }
  CheckSaved(state, farm, before);
}

void SaveRequest(SavedFarm&) {
  farm::EventsManager::OnSaveGame();
}
void Pause(SavedFarm& farm) {
  farm.program().SetPaused(true);
}

void BM_SaveRequestFreeze(benchmark::State& state) {
  TimeSaves(state, SaveRequest, false);
}
BENCHMARK(BM_SaveRequestFreeze)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1);

void BM_PauseHookFreeze(benchmark::State& state) {
  TimeSaves(state, Pause, false);
}
BENCHMARK(BM_PauseHookFreeze)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1);

void BM_SaveUntilStored(benchmark::State& state) {
  TimeSaves(state, SaveRequest, true);
}
BENCHMARK(BM_SaveUntilStored)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1);

void BM_SaveDocument(benchmark::State& state) {
  SavedFarm farm(static_cast<int>(state.range(0)));
  if (!farm.ok()) return state.SkipWithError(farm.missing().c_str());
  for (auto _ : state) {
    ++farm::PlayerStats::ps->Money;
    const std::string text = farm.save().BuildDocument();
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_SaveDocument)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1);

// The anchor: the same document's bytes written to a file in the same folder and synced.
void BM_SyncedWriteOfTheSameBytes(benchmark::State& state) {
  SavedFarm farm(static_cast<int>(state.range(0)));
  if (!farm.ok()) return state.SkipWithError(farm.missing().c_str());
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
BENCHMARK(BM_SyncedWriteOfTheSameBytes)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);

}  // namespace
