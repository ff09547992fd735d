// Three starts on one data folder, seeded so that the tasks are wheat x8 for a carrot, wheat x1
// for flour and wheat x0 for a plot extension: the first ends the empty task and harvests one
// wheat, which finishes the flour task, and quits with its end button showing; the second only
// looks and is paused; the third ends the task. Each task promises after every restart the
// prize it showed before, and the third start pays the flour the first one promised.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/play/Starts.hpp"

namespace farm::play {
namespace {

class TaskPrizeKept : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    starts_ = std::make_unique<Starts>(
        "farm_task_prize",
        std::vector<std::string>{"tests/play/scripts/task_prize_kept_1.json",
                                 "tests/play/scripts/task_prize_kept_2.json",
                                 "tests/play/scripts/task_prize_kept_3.json"},
        "--seed 166");
  }
  static void TearDownTestSuite() { starts_.reset(); }
  static ::testing::AssertionResult Ran(int start) { return starts_->Ran(start); }
  static PlayRun& Run(int start) { return starts_->Run(start); }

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
    return starts_->Cells(start, dump, item);
  }

  static inline std::unique_ptr<Starts> starts_;
};

TEST_F(TaskPrizeKept, EveryRestoredTaskPromisesThePrizeItShowedBefore) {
  for (int start = 1; start <= 3; ++start) ASSERT_TRUE(Ran(start));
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
