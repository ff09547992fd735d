// What a player sees and hears of their payments, in the real program on the game's own scene:
// a bed put down squashes and puffs dust while its experience flies to the star; a harvested
// wheat bursts into leaves and its coins, star and wheat fly to the purse, the star and the
// inventory; the HUD counts each up only as it lands; every step of the road has its sound.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/play/PlayChecks.hpp"
#include "tests/play/PlayRun.hpp"
#include "tests/play/Screenshot.hpp"

namespace farm::play {
namespace {

const char* const kMoney = "HudCanvas/MoneyPanel/MoneyT";
const char* const kExp = "HudCanvas/ExpBar/ExpT";

// The kinds and amounts of a dump's list of flights.
std::vector<std::string> Flights(const nlohmann::json& list) {
  std::vector<std::string> out;
  for (const auto& f : list) {
    out.push_back(f["kind"].get<std::string>() + " " + std::to_string(f["amount"].get<int>()));
  }
  return out;
}

class RewardsRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run = std::make_unique<PlayRun>("", "tests/play/scripts/rewards_road.json");
  }
  static void TearDownTestSuite() { run.reset(); }
  static inline std::unique_ptr<PlayRun> run;
};

TEST_F(RewardsRoad, ABedPutDownSquashesAndItsExperienceFliesToTheStar) {
  ASSERT_TRUE(run->ok()) << run->failure();
  const nlohmann::json landing = run->Dump("02_bed_landing.json");
  EXPECT_EQ(landing["player"]["Exp"], 1);
  EXPECT_EQ(TextIn(landing, kExp), "0/100") << "the star has not arrived yet";
  EXPECT_EQ(Flights(landing["feedback"]["flying"]), (std::vector<std::string>{"Exp 1"}));
  EXPECT_EQ(landing["plotEffects"]["squashes"], 1);
  EXPECT_GT(landing["plotEffects"]["pieces"].get<int>(), 0);
  const nlohmann::json bed = run->Object("02_bed_landing.json", "Bed");
  EXPECT_NE(bed["drawScale"], (nlohmann::json{1.0, 1.0})) << "its picture bounces as it lands";

  const nlohmann::json settled = run->Dump("03_bed_settled.json");
  EXPECT_EQ(TextIn(settled, kExp), "1/100");
  EXPECT_EQ(settled["feedback"]["flying"].size(), 0u);
  EXPECT_EQ(settled["feedback"]["active"], false) << "idle, it is switched off";
  EXPECT_EQ(settled["plotEffects"]["active"], false);
  EXPECT_EQ(run->Object("03_bed_settled.json", "Bed")["drawScale"], (nlohmann::json{1.0, 1.0}));
}

TEST_F(RewardsRoad, AHarvestsPayFliesToItsCountersWhichTickUpAsItLands) {
  ASSERT_TRUE(run->ok()) << run->failure();
  const nlohmann::json ripe = run->Dump("04_ripe.json");
  const int money_before = ripe["player"]["Money"];
  ASSERT_EQ(run->Object("04_ripe.json", "Wheat")["Ready"], true);

  for (const char* file : {"05_harvest.json", "06_flying.json"}) {
    SCOPED_TRACE(file);
    const nlohmann::json flying = run->Dump(file);
    EXPECT_EQ(flying["player"]["Money"], money_before + 25) << "paid at once";
    EXPECT_EQ(TextIn(flying, kMoney), std::to_string(money_before)) << "shown as it lands";
    EXPECT_EQ(TextIn(flying, kExp), "4/100");
    std::vector<std::string> on_the_way = Flights(flying["feedback"]["flying"]);
    for (const std::string& f : Flights(flying["feedback"]["waiting"])) on_the_way.push_back(f);
    EXPECT_EQ(on_the_way, (std::vector<std::string>{"Money 25", "Exp 3", "Item 1"}));
  }
  EXPECT_GT(run->Dump("05_harvest.json")["plotEffects"]["pieces"].get<int>(), 0)
      << "the crop bursts into leaves";

  const nlohmann::json landed = run->Dump("07_landed.json");
  EXPECT_EQ(TextIn(landed, kMoney), std::to_string(money_before + 25));
  EXPECT_EQ(TextIn(landed, kExp), "7/100");
  const std::vector<std::string> arrived = Flights(landed["feedback"]["landed"]);
  EXPECT_TRUE(InOrder(arrived, {"Exp 1", "Exp 3", "Money 25", "Exp 3", "Item 1"}));
  EXPECT_EQ(landed["feedback"]["active"], false);

  // In the air, a bright coin above the bed, under the HUD.
  const Screenshot shot((run->out() / "06_flying.png").string());
  ASSERT_TRUE(shot.Loaded());
  int gold = 0;
  for (int y = 100; y < 400; y += 2) {
    for (int x = 300; x < 1000; x += 2) {
      const Rgb c = shot.At(x, y);
      if (c.r > 230 && c.g > 180 && c.b < 90) ++gold;
    }
  }
  EXPECT_GT(gold, 40) << "no coin in the air over the plot";
}

TEST_F(RewardsRoad, EveryStepOfTheRoadSoundsAndTheMusicPlays) {
  ASSERT_TRUE(run->ok()) << run->failure();
  const nlohmann::json audio = run->Dump("07_landed.json")["audio"];
  EXPECT_EQ(audio["sound"], true);
  EXPECT_EQ(audio["music"], true);
  EXPECT_EQ(audio["track"], "farm_music");
  const std::vector<std::string> played = Strings(audio["played"]);
  EXPECT_TRUE(InOrder(played, {"tap", "window_open", "buy", "window_close", "place", "tap", "buy",
                               "place", "harvest", "coins"}))
      << ::testing::PrintToString(played);
  // Before the game had loaded nothing played.
  EXPECT_TRUE(run->Dump("01_start.json")["audio"]["played"].empty());
}

}  // namespace
}  // namespace farm::play
