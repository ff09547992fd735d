// A console reporter that also prints, after the run, how each measured family's cost grows
// with the number of objects and how it compares with its anchor measured in the same run:
//   GrowthTable::Main(argc, argv, {{"BM_Frame", "BM_PlainLoop"}});
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class GrowthTable : public benchmark::ConsoleReporter {
 public:
  // A family measured against its anchor; both take the object count as their argument.
  struct Comparison {
    std::string family;
    std::string anchor;
  };

  static int Main(int argc, char** argv, std::vector<Comparison> comparisons) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GrowthTable table(std::move(comparisons));
    benchmark::RunSpecifiedBenchmarks(&table);
    table.Print();
    benchmark::Shutdown();
    return 0;
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.benchmark_name();
      const std::size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      const std::string family = name.substr(0, slash);
      const long objects = std::stol(name.substr(slash + 1));
      const double us =
          run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMillisecond  ? 1000.0
                                       : run.time_unit == benchmark::kNanosecond ? 0.001
                                                                                 : 1.0);
      seconds_[family][objects] = us;
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  explicit GrowthTable(std::vector<Comparison> comparisons)
      : comparisons_(std::move(comparisons)) {}

  void Print() const {
    for (const Comparison& c : comparisons_) {
      auto family = seconds_.find(c.family);
      auto anchor = seconds_.find(c.anchor);
      if (family == seconds_.end() || anchor == seconds_.end()) continue;
      std::printf("\n%s beside %s (real time, same run)\n", c.family.c_str(), c.anchor.c_str());
      std::printf("%10s %14s %14s %8s %16s\n", "objects", "frame us", "anchor us", "ratio",
                  "us per 1k objs");
      for (const auto& [objects, us] : family->second) {
        auto a = anchor->second.find(objects);
        const double anchor_us = a != anchor->second.end() ? a->second : 0.0;
        std::printf("%10ld %14.3f %14.3f %8.3f %16.3f\n", objects, us, anchor_us,
                    anchor_us > 0 ? us / anchor_us : 0.0,
                    us * 1000.0 / static_cast<double>(objects));
      }
    }
  }

  std::vector<Comparison> comparisons_;
  std::map<std::string, std::map<long, double>> seconds_;
};

}  // namespace bench
