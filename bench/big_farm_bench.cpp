// A big farm as its player meets it: the farm program started as a process of its own with the
// game's own storage holding a saved game (made by make_save's writer), headless at a phone's
// 2400 x 1080, on the real clock. For each save it measures, as medians of a few runs:
//   - the wall time from starting the process to the game-loaded event, and the frames the
//     rebuild took (its pace is one element a frame, three for an object);
//   - the memory then;
//   - the frame afterwards (update and draw, main-thread processor time), beside the frame of
//     the empty farm started in the same run (the anchor);
//   - the pause hook's freeze (the save written and handed to the client's upload, which has
//     left the process when the hook returns), the longest frame until the service's answer is
//     taken, and the time from the pause to that answer (the save on the service's disk).
// The saves: none (the anchor), 1,000 / 10,000 / 100,000 placed objects of every kind, as many
// inventory items and as many collect tasks. A table at the end says how each grows.
//   big_farm_bench [--runs N] [--only objects|items|tasks|empty] [--most N (the largest count)]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/FarmProgram.hpp"
#include "bench/SaveMaker.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/time/SystemClock.hpp"
#include "game/persistence/SaveManager.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Frames measured once the loading screen has gone.
constexpr int kSettleFrames = 90;
constexpr int kMeasuredFrames = 240;
// Frames watched after the pause for the save to reach the service.
constexpr int kSaveWatchFrames = 600;

double ThreadMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Resident memory in kB, from the process's status ("VmRSS").
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// ---- The child: one start of the game.

int PlayOnce(const std::string& data_dir) {
  // The game's log (whole documents among it) goes to the parent's /dev/null; the figures
  // go to standard output.
  farm::app::Options options;
  options.headless = true;
  options.dataDir = data_dir;
  options.width = 2400;
  options.height = 1080;
  std::string error;
  auto program = farm::app::FarmProgram::Create(options, error);
  if (program == nullptr) {
    std::printf("error %s\n", error.c_str());
    return 1;
  }
  auto* save = program->scene().FindComponent<farm::SaveManager>();
  long frames = 0;
  std::optional<Clock::time_point> rebuild_start;
  while (!save->gameLoaded() && program->RunFrame()) {
    ++frames;
    if (!rebuild_start && save->elementsTotal() > 0) rebuild_start = Clock::now();
  }
  const double rebuild_s =
      rebuild_start ? std::chrono::duration<double>(Clock::now() - *rebuild_start).count() : 0.0;
  std::printf("loaded %ld %ld %.4f\n", frames, ResidentKb(), rebuild_s);
  std::fflush(stdout);

  for (int i = 0; i < kSettleFrames; ++i) program->RunFrame();
  std::vector<double> frame_us;
  for (int i = 0; i < kMeasuredFrames; ++i) {
    const double before = ThreadMicroseconds();
    program->RunFrame();
    frame_us.push_back(ThreadMicroseconds() - before);
  }
  const double frame_max = *std::max_element(frame_us.begin(), frame_us.end());
  // The update alone: the same frames without drawing.
  engine::Renderer* renderer = program->scene().Service<engine::Renderer>();
  std::vector<double> update_us;
  renderer->SetDrawing(false);
  for (int i = 0; i < kMeasuredFrames; ++i) {
    const double before = ThreadMicroseconds();
    program->scene().RunFrame(1.0f / 60);
    update_us.push_back(ThreadMicroseconds() - before);
  }
  renderer->SetDrawing(true);

  // The document alone, built and printed as the save does it.
  const auto document_start = Clock::now();
  const std::size_t document_bytes = save->BuildDocument().size();
  const double document_ms = Milliseconds(Clock::now() - document_start);
  const auto pause_start = Clock::now();
  program->SetPaused(true);
  const double freeze_ms = Milliseconds(Clock::now() - pause_start);
  double longest_ms = 0;
  for (int i = 0; i < kSaveWatchFrames && save->uploading(); ++i) {
    const auto before = Clock::now();
    program->RunFrame();
    longest_ms = std::max(longest_ms, Milliseconds(Clock::now() - before));
  }
  const double stored_ms = Milliseconds(Clock::now() - pause_start);
  const bool saved = !save->uploading() && !save->saveWaiting();
  std::printf("frame %.1f %.1f %.1f\nsave %.2f %.2f %zu %d %.2f %.2f\n", Median(frame_us),
              frame_max, Median(update_us), freeze_ms, longest_ms, document_bytes, saved ? 1 : 0,
              document_ms, stored_ms);
  std::fflush(stdout);
  // What the quit would upload again is of no interest here.
  _exit(0);
}

// ---- The parent: saves made, games started, figures gathered.

struct Case {
  std::string family;  // "empty", "objects", "items", "tasks"
  int count = 0;
  bench::FarmContents contents;
};

struct Run {
  bool ok = false;
  double loaded_s = 0;
  double rebuild_s = 0;
  double frames = 0;
  double memory_mb = 0;
  double frame_us = 0;
  double frame_max_us = 0;
  double update_us = 0;
  double freeze_ms = 0;
  double saving_frame_ms = 0;
  double save_kb = 0;
  double document_ms = 0;
  double stored_ms = 0;
  bool saved = false;
};

Run StartGame(const std::string& data_dir) {
  Run run;
  int out[2];
  if (pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string flag = "--play";
  std::string dir = data_dir;
  char* argv[] = {self.data(), flag.data(), dir.data(), nullptr};
  const auto start = Clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return run;
  }
  FILE* from = fdopen(out[0], "r");
  char line[512];
  while (std::fgets(line, sizeof line, from) != nullptr) {
    std::istringstream words(line);
    std::string what;
    words >> what;
    if (what == "loaded") {
      run.loaded_s = std::chrono::duration<double>(Clock::now() - start).count();
      long frames = 0;
      long kb = 0;
      words >> frames >> kb >> run.rebuild_s;
      run.frames = static_cast<double>(frames);
      run.memory_mb = static_cast<double>(kb) / 1024.0;
    } else if (what == "frame") {
      words >> run.frame_us >> run.frame_max_us >> run.update_us;
    } else if (what == "save") {
      int saved = 0;
      words >> run.freeze_ms >> run.saving_frame_ms >> run.save_kb >> saved >> run.document_ms >>
          run.stored_ms;
      run.save_kb /= 1024.0;
      run.saved = saved != 0;
      run.ok = true;
    } else if (what == "error") {
      std::fprintf(stderr, "the game did not start: %s", line + 6);
    }
  }
  std::fclose(from);
  int status = 0;
  waitpid(child, &status, 0);
  return run;
}

Run Medians(const std::vector<Run>& runs) {
  Run m;
  auto median = [&](double Run::*field) {
    std::vector<double> v;
    for (const Run& r : runs) v.push_back(r.*field);
    return Median(v);
  };
  m.ok = !runs.empty();
  m.saved = true;
  for (const Run& r : runs) {
    m.ok = m.ok && r.ok;
    m.saved = m.saved && r.saved;
  }
  m.loaded_s = median(&Run::loaded_s);
  m.rebuild_s = median(&Run::rebuild_s);
  m.update_us = median(&Run::update_us);
  m.frames = median(&Run::frames);
  m.memory_mb = median(&Run::memory_mb);
  m.frame_us = median(&Run::frame_us);
  m.frame_max_us = median(&Run::frame_max_us);
  m.freeze_ms = median(&Run::freeze_ms);
  m.saving_frame_ms = median(&Run::saving_frame_ms);
  m.save_kb = median(&Run::save_kb);
  m.document_ms = median(&Run::document_ms);
  m.stored_ms = median(&Run::stored_ms);
  return m;
}

std::vector<Case> Cases(const std::string& only, int most) {
  std::vector<Case> cases;
  cases.push_back({"empty", 0, {}});
  for (int n : {1'000, 10'000, 100'000}) {
    cases.push_back({"objects", n, {n, 0, 0}});
    cases.push_back({"items", n, {0, n, 0}});
    cases.push_back({"tasks", n, {0, 0, n}});
  }
  std::vector<Case> kept;
  for (const Case& c : cases) {
    if ((only.empty() || c.family == only || c.family == "empty") && c.count <= most)
      kept.push_back(c);
  }
  return kept;
}

int Usage() {
  std::fprintf(stderr,
               "usage: big_farm_bench [--runs N] [--only objects|items|tasks|empty] [--most N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--play") == 0) return PlayOnce(argv[2]);
  int runs = 3;
  std::string only;
  int most = 100'000;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--most" && i + 1 < argc) {
      most = std::atoi(argv[++i]);
    } else if (arg.rfind("--benchmark_", 0) == 0) {
      // What make bench gives every program of Google Benchmark: not for this one.
    } else {
      return Usage();
    }
  }
  const fs::path root = fs::temp_directory_path() / ("big_farm_bench_" + std::to_string(getpid()));
  std::map<std::string, std::map<int, Run>> results;
  std::printf("%-8s %7s %9s %9s %8s %7s %9s %9s %9s %8s %8s %9s %9s %9s %8s\n", "save", "count",
              "loaded s", "rebuild s", "frames", "mem MB", "update us", "frame us", "max us",
              "x anchor", "doc ms", "pause ms", "saving ms", "stored ms", "save KB");
  for (const Case& c : Cases(only, most)) {
    const fs::path dir = root / (c.family + "_" + std::to_string(c.count));
    const std::string document = bench::MakeSave(c.contents, engine::SystemClock().Now());
    std::vector<Run> done;
    for (int r = 0; r < runs; ++r) {
      // Every run starts from the save as made (a run's own pause saves over it).
      fs::remove_all(dir);
      bench::StoreSave(dir, document);
      done.push_back(StartGame(dir.string()));
    }
    const Run m = Medians(done);
    results[c.family][c.count] = m;
    const Run& anchor = results["empty"][0];
    std::printf(
        "%-8s %7d %9.2f %9.2f %8.0f %7.1f %9.1f %9.1f %9.1f %8.2f %8.1f %9.1f %9.1f %9.1f "
        "%8.0f%s\n",
        c.family.c_str(), c.count, m.loaded_s, m.rebuild_s, m.frames, m.memory_mb, m.update_us,
        m.frame_us, m.frame_max_us, anchor.frame_us > 0 ? m.frame_us / anchor.frame_us : 0.0,
        m.document_ms, m.freeze_ms, m.saving_frame_ms, m.stored_ms, m.save_kb,
        !m.ok     ? "  (did not finish)"
        : m.saved ? ""
                  : "  (save not taken)");
    std::fflush(stdout);
    fs::remove_all(dir);
  }
  fs::remove_all(root);

  // Growth from each size to the next, ten times larger.
  std::printf("\nhow each grows, from one size to the next\n");
  std::printf("%-8s %16s %9s %10s %10s %12s %9s %9s %9s\n", "save", "from -> to", "loaded x",
              "rebuild x", "frames x", "rebuild/el us", "update x", "frame x", "memory x");
  for (const auto& [family, sizes] : results) {
    if (family == "empty") continue;
    const Run* previous = nullptr;
    int previous_count = 0;
    for (const auto& [count, run] : sizes) {
      if (previous != nullptr) {
        char span[40];
        std::snprintf(span, sizeof span, "%d -> %d", previous_count, count);
        auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        std::printf("%-8s %16s %9.2f %10.2f %10.2f %12.1f %9.2f %9.2f %9.2f\n", family.c_str(),
                    span, ratio(run.loaded_s, previous->loaded_s),
                    ratio(run.rebuild_s, previous->rebuild_s), ratio(run.frames, previous->frames),
                    run.rebuild_s * 1e6 / count, ratio(run.update_us, previous->update_us),
                    ratio(run.frame_us, previous->frame_us),
                    ratio(run.memory_mb, previous->memory_mb));
      }
      previous = &run;
      previous_count = count;
    }
  }
  return 0;
}
