// Purchases around the crop's road, played headless on the test scene: a placement cancelled
// with its crystals refunded (and nothing sold while it ran), a building confirmed where it was
// spawned, a purchase the player cannot pay refused, and an animal placed beside the building that
// becomes ready in its time.
#include <gtest/gtest.h>

#include <string>

#include "tests/play/PlayChecks.hpp"
#include "tests/play/PlayRun.hpp"

namespace farm::play {
namespace {

nlohmann::json Player(PlayRun& run, const std::string& dump) {
  return run.Dump(dump)["player"];
}
nlohmann::json Placement(PlayRun& run, const std::string& dump) {
  return run.Dump(dump)["placement"];
}

void CancellingRefundsTheCrystals(PlayRun& run) {
  // The fountain costs 8 crystals of the 10 the scene starts with.
  EXPECT_EQ(Player(run, "01_bought_fountain.json")["Crystals"], 2);
  auto fountain = run.Object("01_bought_fountain.json", "Fountain");
  EXPECT_EQ(fountain["kind"], "Decoration");
  EXPECT_EQ(fountain["placed"], false);
  EXPECT_EQ(Placement(run, "01_bought_fountain.json")["Cryst"], true);

  // Nothing is sold while the placement runs (the pine would cost 2 crystals).
  EXPECT_EQ(Player(run, "01_busy.json"), Player(run, "01_bought_fountain.json"));
  EXPECT_TRUE(run.Object("01_busy.json", "Pine").is_null());
  EXPECT_EQ(Placement(run, "01_busy.json")["current"], "Fountain");

  EXPECT_EQ(Player(run, "02_cancelled.json")["Crystals"], 10);
  EXPECT_EQ(Player(run, "02_cancelled.json")["Money"], 500);
  EXPECT_TRUE(run.Object("02_cancelled.json", "Fountain").is_null());
  EXPECT_EQ(Placement(run, "02_cancelled.json")["current"], nullptr);
  EXPECT_EQ(Placement(run, "02_cancelled.json")["cancelShown"], false);
}

void ABuildingConfirmedWhereItWasSpawnedStaysThere(PlayRun& run) {
  auto bakery = run.Object("03_bakery_placed.json", "Bakery");
  EXPECT_EQ(bakery["kind"], "Building");
  EXPECT_TRUE(Near(bakery["position"], {0, 4.5, -1}));
  EXPECT_EQ(bakery["placed"], true);
  EXPECT_EQ(bakery["Ready"], false);  // 120 s of production ahead
  // Still white and buildable once its collider stops being a trigger.
  EXPECT_EQ(bakery["tint"], kWhite);
  EXPECT_EQ(bakery["CanBuilded"], true);
  EXPECT_EQ(Player(run, "03_bakery_placed.json"),
            (nlohmann::json{{"Level", 1}, {"Exp", 20}, {"Money", 100}, {"Crystals", 10}}));
}

void APurchaseThePlayerCannotPayStartsNothing(PlayRun& run) {
  // The mill costs 300 with 100 left.
  EXPECT_EQ(Player(run, "04_mill_refused.json"), Player(run, "03_bakery_placed.json"));
  EXPECT_TRUE(run.Object("04_mill_refused.json", "Mill").is_null());
  EXPECT_EQ(Placement(run, "04_mill_refused.json")["current"], nullptr);
  // The player is told, and closes the message before playing on.
  EXPECT_EQ(run.Dump("04_mill_refused.json")["shop"]["noMoneyWindow"]["open"], true);
  EXPECT_EQ(run.Dump("04_told_no_money.json")["shop"]["noMoneyWindow"]["open"], false);
}

void AnAnimalPaysOnPlacementAndBecomesReadyInItsTime(PlayRun& run) {
  auto chicken = run.Object("05_chicken_placed.json", "Chicken");
  EXPECT_EQ(chicken["kind"], "Animal");
  EXPECT_TRUE(Near(chicken["position"], {-2, 4, 0}));
  EXPECT_EQ(chicken["tint"], kWhite);
  EXPECT_EQ(chicken["Ready"], false);
  // 50 paid, its produce of 15 granted on placement with 4 experience.
  EXPECT_EQ(Player(run, "05_chicken_placed.json"),
            (nlohmann::json{{"Level", 1}, {"Exp", 24}, {"Money", 65}, {"Crystals", 10}}));

  // 31 s later the chicken (30 s) is ready and the bakery (120 s) is not.
  EXPECT_EQ(run.Object("06_chicken_ready.json", "Chicken")["Ready"], true);
  EXPECT_EQ(run.Object("06_chicken_ready.json", "Bakery")["Ready"], false);
  EXPECT_EQ(Player(run, "06_chicken_ready.json"), Player(run, "05_chicken_placed.json"));
  EXPECT_TRUE(IsPng(run.Bytes("01_bakery_and_chicken.png")));
  EXPECT_TRUE(IsPng(run.Bytes("02_later.png")));
}

TEST(Purchases, CancelRefuseAndTimedObjects) {
  PlayRun run("tests/play/data/test_farm.json", "tests/play/scripts/cancel_and_refuse.json");
  ASSERT_TRUE(run.ok()) << run.failure();
  {
    SCOPED_TRACE("cancel");
    CancellingRefundsTheCrystals(run);
  }
  {
    SCOPED_TRACE("building");
    ABuildingConfirmedWhereItWasSpawnedStaysThere(run);
  }
  {
    SCOPED_TRACE("refused");
    APurchaseThePlayerCannotPayStartsNothing(run);
  }
  {
    SCOPED_TRACE("animal");
    AnAnimalPaysOnPlacementAndBecomesReadyInItsTime(run);
  }
}

}  // namespace
}  // namespace farm::play
