// The longest frame a failing storage service causes, in the farm program with the real clock
// and the request deadline the game ships with: a returning player's start against a service
// that never answers and one that trickles its answer (each request ends at the deadline, then
// the start tries again a second later), beside the anchor, the same start against the game's
// own service, which answers at once. Reported time: the longest frame of the run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "app/FarmProgram.hpp"
#include "engine/platform/Preferences.hpp"
#include "game/persistence/SaveManager.hpp"
#include "game/persistence/StorageTransport.hpp"
#include "tests/engine/platform/StallingService.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Mode = engine::StallingService::Mode;

constexpr int kStartsTried = 2;

std::unique_ptr<farm::app::FarmProgram> ReturningPlayer(const fs::path& dir,
                                                        const std::string& storage,
                                                        std::string& error) {
  fs::remove_all(dir);
  engine::Preferences(dir).SetString("Token", "a returning player's token");
  farm::app::Options options;
  options.headless = true;
  options.dataDir = dir.string();
  options.storage = storage;
  return farm::app::FarmProgram::Create(options, error);
}

// Runs frames until `done` holds; the longest frame, in seconds.
template <class Done>
double LongestFrame(farm::app::FarmProgram& program, Done done, double& total) {
  double longest = 0;
  const Clock::time_point start = Clock::now();
  while (!done()) {
    const Clock::time_point before = Clock::now();
    if (!program.RunFrame()) break;
    longest = std::max(longest, std::chrono::duration<double>(Clock::now() - before).count());
  }
  total = std::chrono::duration<double>(Clock::now() - start).count();
  return longest;
}

void Report(benchmark::State& state, double longest, double total) {
  state.SetIterationTime(longest);
  state.counters["deadline_s"] =
      std::chrono::duration<double>(farm::StorageTransport::kDeadline).count();
  state.counters["run_s"] = total;
}

// The start against the stand-in for `mode`, or against the game's own service (none).
void Start(benchmark::State& state, std::optional<Mode> mode) {
  const fs::path dir = fs::temp_directory_path() / ("farm_slow_bench_" + std::to_string(getpid()));
  constexpr const char* kDownload = "/api/user_storage/get_data";
  for (auto _ : state) {
    // Would be whole after ten minutes, a byte every two seconds.
    std::optional<engine::StallingService> service;
    if (mode) service.emplace(*mode, std::string(300, 'x'), std::chrono::seconds(2));
    std::string error;
    auto program = ReturningPlayer(dir, service ? service->Address() : "", error);
    if (program == nullptr) {
      state.SkipWithError(error.c_str());
      break;
    }
    auto* save = program->scene().FindComponent<farm::SaveManager>();
    // A failing service: the first start and its retry have both given up on their downloads.
    const auto done = [&] {
      if (!service) return save->gameLoaded();
      return service->RequestsTo(kDownload) >= kStartsTried && save->notConnectedShown();
    };
    double total = 0;
    const double longest = LongestFrame(*program, done, total);
    Report(state, longest, total);
    if (service) {
      state.counters["downloads_tried"] = service->RequestsTo(kDownload);
      state.counters["time_requests"] = service->RequestsTo("/api/tools/time");
    }
    program->RequestQuit();
    program->RunFrame();
  }
  fs::remove_all(dir);
}

void BM_StartAgainstTheGamesOwnService(benchmark::State& state) {
  Start(state, std::nullopt);
}
void BM_StartAgainstAServiceThatNeverAnswers(benchmark::State& state) {
  Start(state, Mode::Silent);
}
void BM_StartAgainstAServiceThatTrickles(benchmark::State& state) {
  Start(state, Mode::Trickle);
}

BENCHMARK(BM_StartAgainstTheGamesOwnService)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartAgainstAServiceThatNeverAnswers)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartAgainstAServiceThatTrickles)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
