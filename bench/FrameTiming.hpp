// Timing of frames for the benchmarks: processor time of the main thread beside the clock, and
// interleaved rounds of the frames compared, so the machine's other load falls on all of them.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace farm::bench {

inline double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct FrameCost {
  double wall_ms = 0;
  double thread_ms = 0;
};

// Per frame, the least of seven rounds of each of `frames` (wall and processor time apart),
// the rounds taken in turn so that the machine's other load falls on all of them alike and the
// quietest round of each counts; a round lasts `round_s` seconds. `before[f]`, when given, runs
// untimed before each round of frame f (to bring the game back to where that frame starts).
inline std::vector<FrameCost> Measure(const std::vector<std::function<void()>>& frames,
                                      double round_s = 0.15,
                                      const std::vector<std::function<void()>>& before = {}) {
  std::vector<FrameCost> least(frames.size(), FrameCost{1e30, 1e30});
  for (const auto& frame : frames) {
    for (int i = 0; i < 3; ++i) frame();
  }
  for (int round = 0; round < 7; ++round) {
    for (std::size_t f = 0; f < frames.size(); ++f) {
      if (f < before.size() && before[f]) before[f]();
      const auto start = std::chrono::steady_clock::now();
      const double thread_start = ThreadMs();
      int count = 0;
      std::chrono::duration<double> took{};
      do {
        frames[f]();
        ++count;
        took = std::chrono::steady_clock::now() - start;
      } while (took.count() < round_s || count < 5);
      least[f].wall_ms = std::min(least[f].wall_ms, took.count() * 1e3 / count);
      least[f].thread_ms = std::min(least[f].thread_ms, (ThreadMs() - thread_start) / count);
    }
  }
  return least;
}

}  // namespace farm::bench
