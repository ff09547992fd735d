// The road of one crop through the whole game, played headless on the test scene: a bed
// bought with the developer buy bar, dragged off the plot and onto a tile, confirmed; wheat
// bought and dropped onto the bed, confirmed; then growing through its stages until ready.
#include <gtest/gtest.h>

#include <string>

#include "tests/play/PlayChecks.hpp"
#include "tests/play/PlayRun.hpp"

namespace farm::play {
namespace {

// Shop entries of the shipped content the script buys.
constexpr int kStartMoney = 500;
constexpr int kBedPrice = 20;
constexpr int kBedExp = 1;
constexpr int kWheatPrice = 10;
constexpr int kWheatExp = 3;

nlohmann::json Player(PlayRun& run, const std::string& dump) {
  return run.Dump(dump)["player"];
}
nlohmann::json Placement(PlayRun& run, const std::string& dump) {
  return run.Dump(dump)["placement"];
}

void StartsOnTheWholePlotWithTheSceneNumbers(PlayRun& run) {
  EXPECT_EQ(run.OfKind("01_start.json", "Cell").size(), 1u);  // one Cell under the tiles
  int tiles = 0;
  const nlohmann::json start = run.Dump("01_start.json");
  for (const auto& o : start["objects"]) {
    if (o["path"].get<std::string>().rfind("Terrain/", 0) == 0) ++tiles;
  }
  EXPECT_EQ(tiles, 100);
  EXPECT_TRUE(run.OfKind("01_start.json", "PlantBase").empty());
  EXPECT_EQ(Player(run, "01_start.json"),
            (nlohmann::json{{"Level", 1}, {"Exp", 0}, {"Money", kStartMoney}, {"Crystals", 10}}));
}

void BuyingChargesAndSpawnsTheBedRedAtTheViewCentre(PlayRun& run) {
  EXPECT_EQ(Player(run, "02_bought_bed.json")["Money"], kStartMoney - kBedPrice);
  EXPECT_EQ(Player(run, "02_bought_bed.json")["Exp"], 0);
  auto bed = run.Object("02_bought_bed.json", "Bed");
  ASSERT_FALSE(bed.is_null());
  EXPECT_EQ(bed["kind"], "PlantBase");
  EXPECT_EQ(bed["record"], "BedEntry");
  EXPECT_EQ(bed["recordName"], "Грядка");
  EXPECT_TRUE(Near(bed["position"], {0, 4.5, -2}));  // the camera's x, y at z = -2
  EXPECT_EQ(bed["tint"], kRed);
  EXPECT_EQ(bed["placed"], false);
  EXPECT_EQ(bed["Ready"], false);
  auto placement = Placement(run, "02_bought_bed.json");
  EXPECT_EQ(placement["current"], "Bed");
  EXPECT_EQ(placement["Price"], kBedPrice);
  EXPECT_EQ(placement["cancelShown"], true);
  EXPECT_EQ(placement["confirmShown"], false);
}

void DraggedOffThePlotTheBedStaysRedAndOverATileItTurnsWhite(PlayRun& run) {
  auto off = run.Object("03_dragged_off_plot.json", "Bed");
  EXPECT_TRUE(Near(off["position"], {-3.8, 0.4, -1}));  // floats at z = -1 while dragged
  EXPECT_EQ(off["CanBuilded"], false);
  EXPECT_EQ(off["InCell"], false);
  EXPECT_EQ(off["tint"], kRed);
  EXPECT_EQ(Placement(run, "03_dragged_off_plot.json")["confirmShown"], false);

  auto over = run.Object("04_over_tile.json", "Bed");
  EXPECT_TRUE(Near(over["position"], {2, 4, -1}));  // the tile of row 5, column 3
  EXPECT_EQ(over["CanBuilded"], true);
  EXPECT_EQ(over["InCell"], true);
  EXPECT_EQ(over["tint"], kWhite);
  EXPECT_EQ(Placement(run, "04_over_tile.json")["confirmShown"], true);
  // Dragging costs nothing.
  EXPECT_EQ(Player(run, "04_over_tile.json")["Money"], kStartMoney - kBedPrice);
}

void ConfirmingFixesTheBedAndGrantsItsExperience(PlayRun& run) {
  auto bed = run.Object("05_bed_placed.json", "Bed");
  EXPECT_TRUE(Near(bed["position"], {2, 4, 0}));
  EXPECT_TRUE(Near(bed["Position"], {2, 4}));
  EXPECT_EQ(bed["placed"], true);
  EXPECT_EQ(bed["Ready"], true);  // a bed is ready from its first frame
  EXPECT_EQ(bed["objectName"], "Грядка");
  EXPECT_EQ(bed["crop"], nullptr);
  EXPECT_EQ(
      Player(run, "05_bed_placed.json"),
      (nlohmann::json{
          {"Level", 1}, {"Exp", kBedExp}, {"Money", kStartMoney - kBedPrice}, {"Crystals", 10}}));
  EXPECT_EQ(Placement(run, "05_bed_placed.json")["current"], nullptr);
  EXPECT_EQ(Placement(run, "05_bed_placed.json")["confirmShown"], false);
}

void TheCropIsDroppedOntoTheBedAndLinkedWithIt(PlayRun& run) {
  const int after_wheat = kStartMoney - kBedPrice - kWheatPrice;
  EXPECT_EQ(Player(run, "06_bought_wheat.json")["Money"], after_wheat);
  auto spawned = run.Object("06_bought_wheat.json", "Wheat");
  EXPECT_EQ(spawned["kind"], "Plant");
  EXPECT_EQ(spawned["record"], "WheatEntry");
  EXPECT_TRUE(Near(spawned["position"], {0, 4.5, -2}));
  EXPECT_EQ(spawned["tint"], kRed);
  EXPECT_EQ(spawned["stage"], "Seeds");
  EXPECT_EQ(Placement(run, "06_bought_wheat.json")["placingPlant"], true);
  EXPECT_EQ(Placement(run, "06_bought_wheat.json")["confirmShown"], false);

  auto crop = run.Object("07_planted.json", "Wheat");
  EXPECT_TRUE(Near(crop["position"], {2, 4, 1}));  // on the bed, one unit behind it
  EXPECT_EQ(crop["bed"], "Bed");
  EXPECT_EQ(run.Object("07_planted.json", "Bed")["crop"], "Wheat");
  EXPECT_EQ(crop["placed"], true);
  EXPECT_EQ(crop["tint"], kWhite);
  EXPECT_EQ(crop["stage"], "Seeds");
  EXPECT_EQ(crop["Ready"], false);
  // Planting grants the entry's experience but never money.
  EXPECT_EQ(Player(run, "07_planted.json")["Exp"], kBedExp + kWheatExp);
  EXPECT_EQ(Player(run, "07_planted.json")["Money"], after_wheat);
}

void TheCropGrowsThroughItsStagesUntilReady(PlayRun& run) {
  // Wheat grows in 30 s: sprout from 15 s, mature and ready from 30 s.
  auto sprout = run.Object("08_sprout.json", "Wheat");
  EXPECT_EQ(sprout["stage"], "Sprout");
  EXPECT_EQ(sprout["Ready"], false);
  EXPECT_EQ(sprout["TimeLeftTXT"], "0:00:13");

  auto ripe = run.Object("09_ready.json", "Wheat");
  EXPECT_EQ(ripe["stage"], "Mature");
  EXPECT_EQ(ripe["Ready"], true);
  EXPECT_EQ(ripe["TimeLeftTXT"], "0:00:00");
  EXPECT_TRUE(Near(ripe["position"], {2, 4, 1}));
  // Growing changes none of the player's numbers.
  EXPECT_EQ(Player(run, "09_ready.json"), Player(run, "07_planted.json"));
}

void EveryScreenshotIsWrittenAndShowsSomethingNew(PlayRun& run) {
  const char* shots[] = {"01_plot.png",   "02_dragged_red.png", "03_over_tile.png",
                         "04_bed.png",    "05_crop_on_bed.png", "06_seeds.png",
                         "07_sprout.png", "08_mature.png"};
  std::string previous;
  for (const char* shot : shots) {
    const std::string bytes = run.Bytes(shot);
    EXPECT_TRUE(IsPng(bytes)) << shot;
    EXPECT_NE(bytes, previous) << shot << " shows the same frame as the one before";
    previous = bytes;
  }
}

// One run of the script (the program takes a while under the sanitizers), checked stage by
// stage; SecondStartTest.cpp starts the game again on what it saved.
TEST(CropRoad, FromPurchaseToReadyCrop) {
  PlayRun& run = SharedRun("tests/play/data/test_farm.json", "tests/play/scripts/crop_road.json");
  ASSERT_TRUE(run.ok()) << run.failure();
  {
    SCOPED_TRACE("StartsOnTheWholePlotWithTheSceneNumbers");
    StartsOnTheWholePlotWithTheSceneNumbers(run);
  }
  {
    SCOPED_TRACE("BuyingChargesAndSpawnsTheBedRedAtTheViewCentre");
    BuyingChargesAndSpawnsTheBedRedAtTheViewCentre(run);
  }
  {
    SCOPED_TRACE("DraggedOffThePlotTheBedStaysRedAndOverATileItTurnsWhite");
    DraggedOffThePlotTheBedStaysRedAndOverATileItTurnsWhite(run);
  }
  {
    SCOPED_TRACE("ConfirmingFixesTheBedAndGrantsItsExperience");
    ConfirmingFixesTheBedAndGrantsItsExperience(run);
  }
  {
    SCOPED_TRACE("TheCropIsDroppedOntoTheBedAndLinkedWithIt");
    TheCropIsDroppedOntoTheBedAndLinkedWithIt(run);
  }
  {
    SCOPED_TRACE("TheCropGrowsThroughItsStagesUntilReady");
    TheCropGrowsThroughItsStagesUntilReady(run);
  }
  {
    SCOPED_TRACE("EveryScreenshotIsWrittenAndShowsSomethingNew");
    EveryScreenshotIsWrittenAndShowsSomethingNew(run);
  }
}

}  // namespace
}  // namespace farm::play
