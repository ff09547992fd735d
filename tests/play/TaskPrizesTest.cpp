// Collect tasks on the game's own scene, played through its interface with the draw seeded, so
// the three tasks are known: wheat ×8 for a carrot, wheat ×1 for flour, and wheat ×0 for a plot
// extension. The empty task is ended at once; a bed and a wheat crop bought in the shop ripen
// and are held by hand, both wheat tasks count it, the finished one is ended; both prizes are
// found sorted into the inventory's sections, and the extension, used from its cell, grows the
// plot. Then the tasks window with its quest panel, and the warehouse, open and close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/play/PlayRun.hpp"

namespace farm::play {
namespace {

struct TaskSeen {
  std::string name;
  std::string progress;
  // Kept as JSON so that it is compared by type as well as by value: a null prize would differ
  // from an empty string.
  nlohmann::json prize;
  bool endShown;
};

// Reads the tasks in the order of the dump, which the comparisons rely on. A field of the wrong
// type throws in the conversion and fails the test.
std::vector<TaskSeen> Tasks(PlayRun& run, const std::string& dump) {
  std::vector<TaskSeen> seen;
  // Copied into a named value before the loop, because a range-for over an element reached through
  // a temporary would not keep that temporary alive.
  const nlohmann::json tasks = run.Dump(dump)["tasks"];
  for (const auto& task : tasks) {
    seen.push_back({task["name"], task["progress"], task["prize"], task["endShown"]});
  }
  return seen;
}

void ExpectTasks(PlayRun& run, const std::string& dump, const std::vector<TaskSeen>& want) {
  SCOPED_TRACE(dump);
  const std::vector<TaskSeen> seen = Tasks(run, dump);
  // Must be fatal, since the loop indexes `seen` by the size of `want`. It leaves only this
  // helper, so the calling test goes on to its next check.
  ASSERT_EQ(seen.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(seen[i].name, want[i].name) << i;
    EXPECT_EQ(seen[i].progress, want[i].progress) << i;
    EXPECT_EQ(seen[i].prize, want[i].prize) << i;
    EXPECT_EQ(seen[i].endShown, want[i].endShown) << i;
  }
}

nlohmann::json Cell(const std::string& container, const std::string& item, const std::string& kind,
                    const std::string& name) {
  // Cells are compared as whole objects: the order of the keys doesn't matter, but a missing or
  // additional field makes a cell unequal.
  return {{"container", container}, {"item", item}, {"kind", kind}, {"name", name}};
}
const nlohmann::json kExtension = Cell("Boosters", "TerrainX1", "Booster", "Расширение участка x1");
const nlohmann::json kWheat = Cell("Products", "WheatItem", "Product", "Пшеница");
const nlohmann::json kFlour = Cell("Products", "FlourItem", "Product", "Мука");

// The cells keep their order in the array, so comparing with a list checks the sorting as well as
// the contents.
nlohmann::json Cells(PlayRun& run, const std::string& dump) {
  return run.Dump(dump)["inventory"]["cells"];
}

// The text of the shown widget at `path` under the tasks window's quest panel; null when the
// widget is not shown.
nlohmann::json QuestText(PlayRun& run, const std::string& dump, const std::string& path) {
  const nlohmann::json widgets = run.Dump(dump)["widgets"];
  for (const auto& widget : widgets) {
    if (widget["path"] == "TasksCanvas/TasksWindow/QuestPanel/" + path) return widget["text"];
  }
  return nullptr;
}

// The script is played to its end first, and the blocks then check its dumps in the order of the
// story. Each block's braces limit its SCOPED_TRACE, so a failure names only its own step.
TEST(TaskPrizes, TasksCountTheCropsAndPayPrizesThatAreSortedAndUsed) {
  // The expected tasks and prizes below hold for this seed. Another seed, or a change in how the
  // draw uses its random numbers, calls for new expectations.
  PlayRun run("", "tests/play/scripts/task_prizes.json", {}, "--seed 166");
  ASSERT_TRUE(run.ok()) << run.failure();
  {
    SCOPED_TRACE("TheSeededDrawGivesThreeWheatTasksAndOnlyTheEmptyOneCanEnd");
    ExpectTasks(run, "01_tasks.json",
                {{"Собрать 8 штук Пшеница", "0/8", "CarrotItem", false},
                 {"Собрать 1 штук Пшеница", "0/1", "FlourItem", false},
                 {"Собрать 0 штук Пшеница", "0/0", "TerrainX1", true}});
    // An explicit empty array: a missing or null list of cells would not equal it.
    EXPECT_EQ(Cells(run, "01_tasks.json"), nlohmann::json::array());
    EXPECT_TRUE(IsPng(run.Bytes("01_tasks.png")));
  }
  {
    SCOPED_TRACE("EndingTheEmptyTaskPaysTheExtensionAndSchedulesANewTask");
    ExpectTasks(run, "02_first_prize.json",
                {{"Собрать 8 штук Пшеница", "0/8", "CarrotItem", false},
                 {"Собрать 1 штук Пшеница", "0/1", "FlourItem", false}});
    EXPECT_EQ(Cells(run, "02_first_prize.json"), nlohmann::json::array({kExtension}));
    const nlohmann::json list = run.Dump("02_first_prize.json")["taskList"];
    EXPECT_EQ(list["prizesPaid"], (nlohmann::json{"TerrainX1"}));
    // Only the presence of a time is checked, as its value isn't compared with anything.
    EXPECT_TRUE(list["nextTaskDue"].is_string());
  }
  {
    SCOPED_TRACE("OneHarvestedWheatCountsForBothWheatTasks");
    ExpectTasks(run, "03_planted.json",
                {{"Собрать 8 штук Пшеница", "0/8", "CarrotItem", false},
                 {"Собрать 1 штук Пшеница", "0/1", "FlourItem", false}});
    EXPECT_EQ(run.OfKind("03_planted.json", "Plant").size(), 1u);
    // One wheat moves both counters, 0/8 to 1/8 and 0/1 to 1/1, and only the second reaches its
    // count, so only that task can be ended.
    ExpectTasks(run, "04_harvested.json",
                {{"Собрать 8 штук Пшеница", "1/8", "CarrotItem", false},
                 {"Собрать 1 штук Пшеница", "1/1", "FlourItem", true}});
    EXPECT_TRUE(run.OfKind("04_harvested.json", "Plant").empty());
    EXPECT_EQ(Cells(run, "04_harvested.json"), nlohmann::json::array({kExtension, kWheat}));
    EXPECT_TRUE(IsPng(run.Bytes("02_counted.png")));
  }
  {
    SCOPED_TRACE("EndingTheFinishedTaskPaysItsFlourAmongTheProducts");
    ExpectTasks(run, "05_second_prize.json",
                {{"Собрать 8 штук Пшеница", "1/8", "CarrotItem", false}});
    EXPECT_EQ(Cells(run, "05_second_prize.json"),
              nlohmann::json::array({kExtension, kWheat, kFlour}));
    // Two plain strings make a JSON array here, in the order of payment: the first prize stays
    // listed after the second is paid.
    EXPECT_EQ(run.Dump("05_second_prize.json")["taskList"]["prizesPaid"],
              (nlohmann::json{"TerrainX1", "FlourItem"}));
  }
  {
    SCOPED_TRACE("TheExtensionUsedFromItsCellGrowsThePlotAndLeavesTheInventory");
    EXPECT_EQ(run.Dump("06_products.json")["inventory"]["windows"]["InventoryWindow"], true);
    // The inventory is open on the boosters and the extension not yet used, so the plot must still
    // have its first size. Using it raises the factor from 0 to 1.
    EXPECT_EQ(run.Object("07_boosters.json", "Terrain")["ScaleFactor"], 0);
    EXPECT_EQ(run.Object("08_grown.json", "Terrain")["ScaleFactor"], 1);
    // Only the used extension is gone. The wheat and the flour stay, in the same order as before.
    EXPECT_EQ(Cells(run, "08_grown.json"), nlohmann::json::array({kWheat, kFlour}));
    EXPECT_EQ(run.Dump("08_grown.json")["inventory"]["windows"]["InventoryWindow"], false);
    for (const char* shot : {"03_products.png", "04_boosters.png", "05_plot_grown.png"}) {
      EXPECT_TRUE(IsPng(run.Bytes(shot))) << shot;
    }
  }
  {
    SCOPED_TRACE("TheTasksWindowShowsTheQuestPanelAndAnotherQuestByItsButton");
    EXPECT_EQ(run.Dump("08_grown.json")["taskList"]["windowOpened"], false);
    const nlohmann::json open = run.Dump("09_tasks_window.json")["taskList"];
    EXPECT_EQ(open["windowOpened"], true);
    EXPECT_EQ(open["quest"], "FirstHarvestQuest");
    EXPECT_EQ(QuestText(run, "09_tasks_window.json", "QuestName"), "Первый урожай");
    EXPECT_EQ(QuestText(run, "09_tasks_window.json", "Step3/Description"),
              "Соберите урожай пшеницы");
    // Still at zero although this run has already harvested a wheat: that harvest counted for the
    // collect tasks, not for this quest step.
    EXPECT_EQ(QuestText(run, "09_tasks_window.json", "Step3/Progress"), "0/3");
    EXPECT_EQ(run.Dump("10_animals_quest.json")["taskList"]["quest"], "AnimalsQuest");
    EXPECT_EQ(QuestText(run, "10_animals_quest.json", "Step1/Description"),
              "Заведите кур и соберите яйца");
    EXPECT_EQ(QuestText(run, "10_animals_quest.json", "Step1/Progress"), "0/5");
    // Null means that the step's widget isn't shown, so the first quest's further steps must not
    // linger after the switch.
    EXPECT_TRUE(QuestText(run, "10_animals_quest.json", "Step2/Description").is_null());
    EXPECT_EQ(run.Dump("11_tasks_closed.json")["taskList"]["windowOpened"], false);
    EXPECT_TRUE(IsPng(run.Bytes("06_tasks_window.png")));
    EXPECT_TRUE(IsPng(run.Bytes("07_animals_quest.png")));
  }
  {
    SCOPED_TRACE("TheWarehouseOpensAndCloses");
    // The warehouse has its own flag in the inventory's windows, read once open and once closed,
    // so a window that never opened can't pass.
    EXPECT_EQ(run.Dump("12_warehouse.json")["inventory"]["windows"]["WarehouseWindow"], true);
    EXPECT_EQ(run.Dump("13_warehouse_closed.json")["inventory"]["windows"]["WarehouseWindow"],
              false);
    EXPECT_TRUE(IsPng(run.Bytes("08_warehouse.png")));
  }
}

}  // namespace
}  // namespace farm::play
