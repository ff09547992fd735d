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

struct RoundPlan {
  int rounds = 7;
  // A round lasts at least `round_s` seconds and at least `least_frames` frames.
  double round_s = 0.15;
  int least_frames = 5;
};

// Per frame of `frames`, its cost in each round (wall and processor time per frame), the rounds
// taken in turn so that the machine's other load falls on all of them alike. `before[f]`, when
// given, runs untimed before each round of frame f (to bring the game back to where that frame
// starts).
inline std::vector<std::vector<FrameCost>> MeasureRounds(
    const std::vector<std::function<void()>>& frames, const RoundPlan& plan,
    const std::vector<std::function<void()>>& before = {}) {
  std::vector<std::vector<FrameCost>> costs(frames.size());
  for (const auto& frame : frames) {
    for (int i = 0; i < 3; ++i) frame();
  }
  for (int round = 0; round < plan.rounds; ++round) {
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
      } while (took.count() < plan.round_s || count < plan.least_frames);
      costs[f].push_back({took.count() * 1e3 / count, (ThreadMs() - thread_start) / count});
    }
  }
  return costs;
}

// The median of the rounds (wall and processor time apart).
inline FrameCost Median(std::vector<FrameCost> rounds) {
  if (rounds.empty()) return {};
  const auto middle = [&](auto field) {
    std::vector<double> values;
    for (const FrameCost& c : rounds) values.push_back(c.*field);
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  };
  return {middle(&FrameCost::wall_ms), middle(&FrameCost::thread_ms)};
}

// Per frame, the least of seven rounds of each of `frames` (wall and processor time apart): the
// quietest round of each counts; a round lasts `round_s` seconds.
inline std::vector<FrameCost> Measure(const std::vector<std::function<void()>>& frames,
                                      double round_s = 0.15,
                                      const std::vector<std::function<void()>>& before = {}) {
  std::vector<FrameCost> least;
  for (const auto& rounds : MeasureRounds(frames, {7, round_s, 5}, before)) {
    FrameCost l{1e30, 1e30};
    for (const FrameCost& c : rounds) {
      l.wall_ms = std::min(l.wall_ms, c.wall_ms);
      l.thread_ms = std::min(l.thread_ms, c.thread_ms);
    }
    least.push_back(l);
  }
  return least;
}

}  // namespace farm::bench
