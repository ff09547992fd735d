// Collect tasks and the harvesting machine in the whole game, played headless on the test
// scene: a task is given a known content, two wheat crops ripen on two beds, the machine's
// ring button harvests them and spends fuel, the task counts them and pays its prize when
// ended; later the tank runs dry and the machine drives to the last ripe crop itself.
#include <gtest/gtest.h>

#include <string>

#include "tests/play/PlayChecks.hpp"
#include "tests/play/PlayRun.hpp"

namespace farm::play {
namespace {

nlohmann::json Tasks(PlayRun& run, const std::string& dump) {
  return run.Dump(dump)["tasks"];
}
nlohmann::json Machinery(PlayRun& run, const std::string& dump) {
  return run.Dump(dump)["machinery"];
}

void TheGameStartsWithThreeDrawnTasksAndAFullTank(PlayRun& run) {
  const nlohmann::json tasks = Tasks(run, "01_start.json");
  ASSERT_EQ(tasks.size(), 3u);
  for (const auto& task : tasks) {
    // The first plant kind of the catalogue (wheat) is never drawn.
    EXPECT_TRUE(task["plant"] == "Carrot" || task["plant"] == "Sunflower") << task;
    const int count = task["count"];
    EXPECT_GE(count, 0);
    EXPECT_LE(count, 9);
    EXPECT_EQ(task["progress"], "0/" + std::to_string(count));
    EXPECT_EQ(task["endShown"], count == 0);
    EXPECT_EQ(task["prizeShown"], !task["prize"].is_null());
  }
  const nlohmann::json machinery = Machinery(run, "01_start.json");
  EXPECT_EQ(machinery["ordinaryDiesel"], 3);
  EXPECT_EQ(machinery["plants"], nlohmann::json::array());
  EXPECT_EQ(machinery["ring"]["shown"], false);
  EXPECT_TRUE(Near(machinery["machines"][0]["position"], {-4.5, 0.6, 0}));
}

void RipeCropsJoinTheMachineryAndTheRingOpensAtTheMachine(PlayRun& run) {
  const nlohmann::json planted = Machinery(run, "03_planted.json");
  EXPECT_EQ(planted["plants"], nlohmann::json::array());
  const nlohmann::json ring = Machinery(run, "04_ring.json");
  EXPECT_EQ(ring["plants"], (nlohmann::json{"Wheat", "Wheat"}));
  EXPECT_EQ(ring["targets"], (nlohmann::json{{2, 4, 0}, {0, 3, 0}}));
  EXPECT_EQ(ring["ring"]["shown"], true);
  EXPECT_EQ(ring["ring"]["caption"], "Собрать урожай");
  EXPECT_EQ(Tasks(run, "02_wheat_task.json")[0]["name"], "Собрать 2 штук Пшеница");
  EXPECT_EQ(Tasks(run, "04_ring.json")[0]["progress"], "0/2");
}

void TheRingButtonHarvestsTheRipeCropsForFuelAndTheTaskCountsThem(PlayRun& run) {
  const nlohmann::json machinery = Machinery(run, "05_harvested.json");
  EXPECT_EQ(machinery["ordinaryDiesel"], 1);
  EXPECT_EQ(machinery["plants"], nlohmann::json::array());
  EXPECT_EQ(machinery["targets"], nlohmann::json::array());
  EXPECT_EQ(machinery["lastNotice"], "Ну типа собрал");
  EXPECT_EQ(machinery["ring"]["shown"], false);
  EXPECT_TRUE(run.OfKind("05_harvested.json", "Plant").empty());
  const nlohmann::json task = Tasks(run, "05_harvested.json")[0];
  EXPECT_EQ(task["plant"], "Wheat");
  EXPECT_EQ(task["progress"], "2/2");
  EXPECT_EQ(task["endShown"], true);
}

void EndingTheTaskPaysItsPrizeRemovesItsRowAndSchedulesTheNext(PlayRun& run) {
  const nlohmann::json tasks = Tasks(run, "06_task_ended.json");
  ASSERT_EQ(tasks.size(), 2u);
  for (const auto& task : tasks) EXPECT_NE(task["plant"], "Wheat");
  const nlohmann::json list = run.Dump("06_task_ended.json")["taskList"];
  EXPECT_EQ(list["prizesPaid"], (nlohmann::json{"EggItem"}));
  EXPECT_TRUE(list["nextTaskDue"].is_string());
}

void TheLastLitreHarvestsOneCropAndAnEmptyTankSaysSo(PlayRun& run) {
  const nlohmann::json last = Machinery(run, "07_last_fuel.json");
  EXPECT_EQ(last["ordinaryDiesel"], 0);
  EXPECT_EQ(last["plants"].size(), 1u);
  EXPECT_EQ(run.OfKind("07_last_fuel.json", "Plant").size(), 1u);
  const nlohmann::json empty = Machinery(run, "08_no_fuel.json");
  EXPECT_EQ(empty["lastNotice"], "Недостаточно топлива");
  EXPECT_EQ(empty["ordinaryDiesel"], 0);
  EXPECT_EQ(run.OfKind("08_no_fuel.json", "Plant").size(), 1u);
}

void TheMachineDrivesToTheRipeCropAndHarvestsIt(PlayRun& run) {
  const nlohmann::json before = Machinery(run, "08_no_fuel.json")["machines"][0];
  const nlohmann::json driving = Machinery(run, "09_driving.json")["machines"][0];
  // Closer to the crop at (0, 3) after four seconds, at 0.6 units a second.
  EXPECT_NEAR(before["dis"].get<double>() - driving["dis"].get<double>(), 2.4, 0.1);
  EXPECT_EQ(run.OfKind("09_driving.json", "Plant").size(), 1u);
  const nlohmann::json driven = Machinery(run, "10_driven.json");
  EXPECT_TRUE(run.OfKind("10_driven.json", "Plant").empty());
  EXPECT_EQ(driven["plants"], nlohmann::json::array());
  EXPECT_LT(driven["machines"][0]["dis"].get<double>(), 0.6);
  // No fuel is spent by driving.
  EXPECT_EQ(driven["ordinaryDiesel"], 0);
}

TEST(TasksPlay, TasksAndTheHarvestingMachineThroughTheGame) {
  PlayRun run("tests/play/data/tasks_farm.json", "tests/play/scripts/tasks_and_machinery.json");
  ASSERT_TRUE(run.ok()) << run.failure();
  EXPECT_TRUE(IsPng(run.Bytes("01_tasks.png")));
  EXPECT_TRUE(IsPng(run.Bytes("06_driven.png")));
  {
    SCOPED_TRACE("TheGameStartsWithThreeDrawnTasksAndAFullTank");
    TheGameStartsWithThreeDrawnTasksAndAFullTank(run);
  }
  {
    SCOPED_TRACE("RipeCropsJoinTheMachineryAndTheRingOpensAtTheMachine");
    RipeCropsJoinTheMachineryAndTheRingOpensAtTheMachine(run);
  }
  {
    SCOPED_TRACE("TheRingButtonHarvestsTheRipeCropsForFuelAndTheTaskCountsThem");
    TheRingButtonHarvestsTheRipeCropsForFuelAndTheTaskCountsThem(run);
  }
  {
    SCOPED_TRACE("EndingTheTaskPaysItsPrizeRemovesItsRowAndSchedulesTheNext");
    EndingTheTaskPaysItsPrizeRemovesItsRowAndSchedulesTheNext(run);
  }
  {
    SCOPED_TRACE("TheLastLitreHarvestsOneCropAndAnEmptyTankSaysSo");
    TheLastLitreHarvestsOneCropAndAnEmptyTankSaysSo(run);
  }
  {
    SCOPED_TRACE("TheMachineDrivesToTheRipeCropAndHarvestsIt");
    TheMachineDrivesToTheRipeCropAndHarvestsIt(run);
  }
}

}  // namespace
}  // namespace farm::play
