// Collect tasks and the harvesting machine in the whole game, played headless on the test
// scene: a task is given a known content, two wheat crops ripen on two beds, the machine's
// ring button harvests them and spends fuel, the task counts them and pays its prize when
// ended; later the tank runs dry and the machine drives to the last ripe crop itself. The same
// machine on the game's own scene, with beds and wheat bought in the shop: its ring harvests for
// fuel, the crops' items land among the products, and the drawn tasks count only their own kind.
#include <gtest/gtest.h>

#include <cstddef>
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
    // The first plant kind of the catalogue (sunflower) is never drawn.
    EXPECT_TRUE(task["plant"] == "Wheat" || task["plant"] == "Carrot") << task;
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
  // The given wheat task's row is gone; the two drawn after it stay, in their order.
  const nlohmann::json before = Tasks(run, "02_wheat_task.json");
  const nlohmann::json tasks = Tasks(run, "06_task_ended.json");
  ASSERT_EQ(before.size(), 3u);
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[0]["name"], before[1]["name"]);
  EXPECT_EQ(tasks[1]["name"], before[2]["name"]);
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

// Plant entries on the game's own scene, bought in the shop and harvested by hand or by the
// harvester; the tasks were drawn at random, so they are read from the dump.
std::size_t PlantsOnThePlot(PlayRun& run, const std::string& dump) {
  return run.OfKind(dump, "Plant").size();
}
std::size_t WheatCells(PlayRun& run, const std::string& dump) {
  const nlohmann::json cells = run.Dump(dump)["inventory"]["cells"];
  std::size_t count = 0;
  for (const auto& cell : cells) {
    if (cell["item"] == "WheatItem") {
      EXPECT_EQ(cell["kind"], "Product") << cell;
      ++count;
    }
  }
  return count;
}

void TheRingHarvestsBothRipeCropsForTwoLitresAndTheirItemsLand(PlayRun& run) {
  EXPECT_EQ(PlantsOnThePlot(run, "02_planted.json"), 2u);
  EXPECT_EQ(Machinery(run, "02_planted.json")["plants"], nlohmann::json::array());
  const nlohmann::json ring = Machinery(run, "03_ring.json");
  EXPECT_EQ(ring["plants"], (nlohmann::json{"Wheat", "Wheat"}));
  EXPECT_EQ(ring["ring"]["shown"], true);
  EXPECT_EQ(ring["ring"]["caption"], "Собрать урожай");
  EXPECT_TRUE(IsPng(run.Bytes("01_ring.png")));

  const nlohmann::json harvested = Machinery(run, "04_machine_harvest.json");
  EXPECT_EQ(harvested["ordinaryDiesel"], 1);
  EXPECT_EQ(harvested["plants"], nlohmann::json::array());
  EXPECT_EQ(harvested["lastNotice"], "Ну типа собрал");
  EXPECT_EQ(PlantsOnThePlot(run, "04_machine_harvest.json"), 0u);
  EXPECT_EQ(WheatCells(run, "04_machine_harvest.json"), 2u);
}

void AHandHarvestLeavesTheOtherCropToTheLastLitre(PlayRun& run) {
  // Held by hand: one crop and its item, no fuel spent, the other stays on the machine's list.
  EXPECT_EQ(WheatCells(run, "05_hand_harvest.json"), 3u);
  const nlohmann::json hand = Machinery(run, "05_hand_harvest.json");
  EXPECT_EQ(hand["ordinaryDiesel"], 1);
  EXPECT_EQ(hand["plants"], (nlohmann::json{"Wheat"}));
  EXPECT_EQ(hand["targets"].size(), 1u);
  const nlohmann::json last = Machinery(run, "06_last_litre.json");
  EXPECT_EQ(last["ordinaryDiesel"], 0);
  EXPECT_EQ(last["plants"], nlohmann::json::array());
  EXPECT_EQ(WheatCells(run, "06_last_litre.json"), 4u);
}

void TheCloseButtonShutsTheRingAndAnEmptyTankSaysSo(PlayRun& run) {
  EXPECT_EQ(Machinery(run, "07_ring_empty.json")["ring"]["shown"], true);
  EXPECT_EQ(Machinery(run, "08_ring_closed.json")["ring"]["shown"], false);
  EXPECT_EQ(PlantsOnThePlot(run, "08_ring_closed.json"), 1u);
  const nlohmann::json empty = Machinery(run, "09_no_fuel.json");
  EXPECT_EQ(empty["lastNotice"], "Недостаточно топлива");
  EXPECT_EQ(empty["ordinaryDiesel"], 0);
  EXPECT_EQ(PlantsOnThePlot(run, "09_no_fuel.json"), 1u);
  EXPECT_EQ(WheatCells(run, "09_no_fuel.json"), 4u);
}

void TheMachineDrivesToTheLastCropAndItsItemIsAmongTheProducts(PlayRun& run) {
  EXPECT_EQ(PlantsOnThePlot(run, "10_driven.json"), 0u);
  const nlohmann::json driven = Machinery(run, "10_driven.json");
  EXPECT_EQ(driven["plants"], nlohmann::json::array());
  EXPECT_EQ(driven["ordinaryDiesel"], 0);
  EXPECT_EQ(WheatCells(run, "10_driven.json"), 5u);
  EXPECT_EQ(run.Dump("11_products.json")["inventory"]["windows"]["InventoryWindow"], true);
  EXPECT_TRUE(IsPng(run.Bytes("04_products.png")));
}

void DrawnTasksCountOnlyTheirOwnKind(PlayRun& run) {
  const nlohmann::json start = Tasks(run, "01_start.json");
  const nlohmann::json end = Tasks(run, "10_driven.json");
  ASSERT_EQ(start.size(), 3u);
  ASSERT_EQ(end.size(), start.size());
  for (std::size_t i = 0; i < start.size(); ++i) {
    // Five wheat crops were collected: the wheat tasks counted all five, the others none.
    const int counted = start[i]["plant"] == "Wheat" ? 5 : 0;
    EXPECT_EQ(end[i]["plant"], start[i]["plant"]);
    EXPECT_EQ(end[i]["collected"], counted) << end[i];
    EXPECT_EQ(end[i]["progress"],
              std::to_string(counted) + "/" + std::to_string(end[i]["count"].get<int>()));
  }
}

TEST(TasksPlay, TheHarvesterOnTheGamesOwnScene) {
  // Seeded so that the draw holds a wheat task beside two carrot tasks.
  PlayRun run("", "tests/play/scripts/farm_machinery.json", {}, "--seed 5");
  ASSERT_TRUE(run.ok()) << run.failure();
  {
    SCOPED_TRACE("TheRingHarvestsBothRipeCropsForTwoLitresAndTheirItemsLand");
    TheRingHarvestsBothRipeCropsForTwoLitresAndTheirItemsLand(run);
  }
  {
    SCOPED_TRACE("AHandHarvestLeavesTheOtherCropToTheLastLitre");
    AHandHarvestLeavesTheOtherCropToTheLastLitre(run);
  }
  {
    SCOPED_TRACE("TheCloseButtonShutsTheRingAndAnEmptyTankSaysSo");
    TheCloseButtonShutsTheRingAndAnEmptyTankSaysSo(run);
  }
  {
    SCOPED_TRACE("TheMachineDrivesToTheLastCropAndItsItemIsAmongTheProducts");
    TheMachineDrivesToTheLastCropAndItsItemIsAmongTheProducts(run);
  }
  {
    SCOPED_TRACE("DrawnTasksCountOnlyTheirOwnKind");
    DrawnTasksCountOnlyTheirOwnKind(run);
  }
}

}  // namespace
}  // namespace farm::play
