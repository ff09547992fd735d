// Test helper: the program started several times on one data folder, one script a start, each
// start's run and the document it left in the storage kept for the cases that check them.
//
//   static void SetUpTestSuite() { starts_ = std::make_unique<Starts>("farm_x", scripts, "--seed
//   7"); } ASSERT_TRUE(starts_->Ran(2)); starts_->Run(2).Dump("01_loaded.json");
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/play/PlayRun.hpp"
#include "tests/play/StoredGame.hpp"

namespace farm::play {

class Starts {
 public:
  // Plays `scripts` on the game's own scene, one start each, in order, with `options`, on a
  // data folder of its own named after `name`.
  Starts(const std::string& name, const std::vector<std::string>& scripts,
         const std::string& options)
      : data_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
    std::filesystem::remove_all(data_);
    for (const std::string& script : scripts) {
      runs_.push_back(std::make_unique<PlayRun>("", script, data_, options));
      stored_.push_back(StoredDocument(data_));
    }
  }
  ~Starts() {
    runs_.clear();
    std::filesystem::remove_all(data_);
  }
  Starts(const Starts&) = delete;
  Starts& operator=(const Starts&) = delete;

  // Start `start` (from 1) ran to its end.
  ::testing::AssertionResult Ran(int start) const {
    const PlayRun& run = *runs_.at(start - 1);
    if (run.ok()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "start " << start << ": " << run.failure();
  }
  PlayRun& Run(int start) { return *runs_.at(start - 1); }
  // What start `start` left in the storage when it quit.
  const std::string& Stored(int start) const { return stored_.at(start - 1); }
  // The inventory cells of `item` in a dump of start `start`.
  int Cells(int start, const std::string& dump, const std::string& item) {
    int count = 0;
    const nlohmann::json state = Run(start).Dump(dump);
    for (const nlohmann::json& cell : state["inventory"]["cells"])
      count += cell["item"] == item ? 1 : 0;
    return count;
  }

 private:
  std::filesystem::path data_;
  std::vector<std::unique_ptr<PlayRun>> runs_;
  std::vector<std::string> stored_;
};

}  // namespace farm::play
