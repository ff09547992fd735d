// Three starts on one data folder, seeded so that the tasks are wheat x8 for a carrot, wheat x1
// for flour and wheat x0 for a plot extension: the first ends the empty task and harvests one
// wheat, which finishes the flour task, and quits with its end button showing; the second only
// looks and is paused; the third ends the task. Each task promises after every restart the
// prize it showed before, and the third start pays the flour the first one promised.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/play/PlayRun.hpp"

namespace farm::play {
namespace {

namespace fs = std::filesystem;

constexpr int kStarts = 3;
const std::array<const char*, kStarts> kScripts = {"tests/play/scripts/task_prize_kept_1.json",
                                                   "tests/play/scripts/task_prize_kept_2.json",
                                                   "tests/play/scripts/task_prize_kept_3.json"};

class TaskPrizeKept : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    data_ = fs::temp_directory_path() / ("farm_task_prize_" + std::to_string(getpid()));
    fs::remove_all(data_);
    for (int start = 0; start < kStarts; ++start)
      runs_[start] = std::make_unique<PlayRun>("", kScripts[start], data_, "--seed 166");
  }
  static void TearDownTestSuite() {
    for (auto& run : runs_) run.reset();
    fs::remove_all(data_);
  }
  static ::testing::AssertionResult Ran(int start) {
    const PlayRun& run = *runs_[start - 1];
    if (run.ok()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "start " << start << ": " << run.failure();
  }
  static PlayRun& Run(int start) { return *runs_[start - 1]; }

  // Each task of a dump as "plant count collected prize", in list order.
  static std::vector<std::string> Tasks(int start, const std::string& dump) {
    std::vector<std::string> tasks;
    const nlohmann::json state = Run(start).Dump(dump);
    for (const nlohmann::json& t : state["tasks"]) {
      tasks.push_back(t["plant"].dump() + " " + t["count"].dump() + " " + t["collected"].dump() +
                      " " + t["prize"].dump());
    }
    return tasks;
  }
  static int Cells(int start, const std::string& dump, const std::string& item) {
    int count = 0;
    const nlohmann::json state = Run(start).Dump(dump);
    for (const nlohmann::json& cell : state["inventory"]["cells"])
      count += cell["item"] == item ? 1 : 0;
    return count;
  }

  static fs::path data_;
  static std::array<std::unique_ptr<PlayRun>, kStarts> runs_;
};

fs::path TaskPrizeKept::data_;
std::array<std::unique_ptr<PlayRun>, kStarts> TaskPrizeKept::runs_;

TEST_F(TaskPrizeKept, EveryRestoredTaskPromisesThePrizeItShowedBefore) {
  for (int start = 1; start <= kStarts; ++start) ASSERT_TRUE(Ran(start));
  const std::vector<std::string> left = Tasks(1, "04_harvested.json");
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[1], "\"Wheat\" 1 1 \"FlourItem\"") << "the seed's tasks";
  EXPECT_EQ(Tasks(2, "01_loaded.json"), left);
  EXPECT_EQ(Tasks(3, "01_loaded.json"), left);
}

TEST_F(TaskPrizeKept, TheTaskFinishedBeforeTwoRestartsPaysItsOwnPrize) {
  ASSERT_TRUE(Ran(3));
  const nlohmann::json loaded = Run(3).Dump("01_loaded.json");
  ASSERT_TRUE(loaded["tasks"].is_array());
  ASSERT_EQ(loaded["tasks"].size(), 2u);
  EXPECT_EQ(loaded["tasks"][1]["endShown"], true);
  const int flour = Cells(3, "01_loaded.json", "FlourItem");
  EXPECT_EQ(Cells(3, "02_prize_paid.json", "FlourItem"), flour + 1);
  EXPECT_EQ(Run(3).Dump("02_prize_paid.json")["tasks"].size(), 1u);
}

}  // namespace
}  // namespace farm::play
