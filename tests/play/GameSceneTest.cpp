// The game's own scene, loaded as the program loads it when no scene is given: the loading
// screen over the start, then the whole plot under the camera, the player's starting numbers
// on the HUD, the placement idle with its buttons hidden, and no developer controls.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/play/PlayChecks.hpp"
#include "tests/play/PlayRun.hpp"

namespace farm::play {
namespace {

TEST(GameScene, StartsWithTheWholePlotAndTheStartingNumbers) {
  PlayRun& run = SharedRun("", "tests/play/scripts/plot.json");
  ASSERT_TRUE(run.ok()) << run.failure();
  EXPECT_TRUE(IsPng(run.Bytes("plot.png")));

  const nlohmann::json dump = run.Dump("plot.json");
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["player"],
            (nlohmann::json{{"Level", 1}, {"Exp", 0}, {"Money", 500}, {"Crystals", 10}}));
  EXPECT_EQ(dump["placement"]["current"], nullptr);
  EXPECT_EQ(dump["placement"]["confirmShown"], false);
  EXPECT_EQ(dump["placement"]["cancelShown"], false);

  int tiles = 0;
  int cells = 0;
  int buildables = 0;
  for (const auto& o : dump["objects"]) {
    const std::string path = o["path"];
    if (path.rfind("Terrain/", 0) == 0) ++tiles;
    if (o.value("kind", "") == "Cell") ++cells;
    if (o.contains("record")) ++buildables;
    EXPECT_EQ(path.find("DebugBuy"), std::string::npos) << path;
  }
  EXPECT_EQ(tiles, 100);
  EXPECT_EQ(cells, 1);
  EXPECT_EQ(buildables, 0);  // a fresh plot: scenery is not for sale
  // The lowest tile (row 0, column 0) at the origin, the highest (9, 9) at (0, 9).
  EXPECT_TRUE(Near(run.Object("plot.json", "Terrain/Tile")["position"], {0, 0, 0}));
}

TEST(GameScene, TheLoadingScreenLiftsOffTheHudAfterTheStart) {
  PlayRun& run = SharedRun("", "tests/play/scripts/plot.json");
  ASSERT_TRUE(run.ok()) << run.failure();
  EXPECT_GT(run.Dump("loading.json")["hud"]["loading"].get<double>(), 0.99);

  // The script waited until the game had loaded, and no longer: the start's second, the
  // rebuild's frames, the fade's half second and its 38 frames.
  const nlohmann::json dump = run.Dump("plot.json");
  EXPECT_NEAR(dump["time"].get<double>(), 1.0 + 0.5 + 38.0 / 60, 0.1);
  EXPECT_EQ(dump["hud"]["loadingCatchesInput"], false);
  EXPECT_EQ(dump["hud"]["notConnected"], false);
  EXPECT_EQ(dump["hud"]["error"], false);
  EXPECT_LT(dump["hud"]["loading"].get<double>(), 0.01);
  std::map<std::string, std::string> texts;
  for (const auto& w : dump["widgets"]) {
    const std::string path = w["path"];
    EXPECT_EQ(path.find("Debug"), std::string::npos) << path;
    if (w.contains("text")) texts[path] = w["text"];
  }
  EXPECT_EQ(texts["HudCanvas/LevelBadge/LevelT"], "1");
  EXPECT_EQ(texts["HudCanvas/ExpBar/ExpT"], "0/100");
  EXPECT_EQ(texts["HudCanvas/MoneyPanel/MoneyT"], "500");
  EXPECT_EQ(texts["HudCanvas/CrystalsPanel/CrystalsT"], "10");
}

}  // namespace
}  // namespace farm::play
