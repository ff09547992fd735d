// The HUD in the real program on the game's scene: the loading screen covers the start and
// swallows taps, fades once the game has loaded, and a level-up shows its notice in the first
// slot for about six seconds while the numbers follow.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/play/PlayChecks.hpp"
#include "tests/play/PlayRun.hpp"
#include "tests/play/Screenshot.hpp"

namespace farm::play {
namespace {

// The dump's entry of the active widget with this path, or a null value.
nlohmann::json Widget(const nlohmann::json& dump, const std::string& path) {
  for (const auto& w : dump["widgets"]) {
    if (w["path"] == path) return w;
  }
  return nullptr;
}

std::string TextOf(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json w = Widget(dump, path);
  return w.is_object() ? w.value("text", "") : "<no widget " + path + ">";
}

int Brightness(Rgb c) {
  return (c.r + c.g + c.b) / 3;
}

// One run serves the suite's tests. The numbers are read the frames after they change, so the
// rewards land at once instead of flying to them first.
class HudRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run = std::make_unique<PlayRun>("tests/play/data/hud_farm.json",
                                    "tests/play/scripts/level_up.json", "", kSkipAnimations);
  }
  static void TearDownTestSuite() { run.reset(); }
  Screenshot Shot(const std::string& file) const {
    return Screenshot((run->out() / file).string());
  }

  static inline std::unique_ptr<PlayRun> run;
};

TEST_F(HudRun, TheLoadingScreenCoversTheStartAndSwallowsTaps) {
  ASSERT_TRUE(run->ok()) << run->failure();
  const nlohmann::json loading = run->Dump("01_loading.json");
  EXPECT_GT(loading["hud"]["loading"].get<double>(), 0.99);
  EXPECT_EQ(loading["hud"]["notConnected"], false);
  EXPECT_EQ(loading["hud"]["error"], false);
  EXPECT_EQ(TextOf(loading, "LoadCanvas/LoadScreen/LoadingT"), "Загрузка...");
  // The tap on the experience button behind the screen did not reach it.
  EXPECT_EQ(loading["player"]["Level"], 1);
  EXPECT_EQ(loading["player"]["Exp"], 0);

  const nlohmann::json loaded = run->Dump("02_loaded.json");
  EXPECT_LT(loaded["hud"]["loading"].get<double>(), 0.01);
  EXPECT_EQ(TextOf(loaded, "HudCanvas/LevelBadge/LevelT"), "1");
  EXPECT_EQ(TextOf(loaded, "HudCanvas/ExpBar/ExpT"), "0/100");
  EXPECT_EQ(TextOf(loaded, "HudCanvas/MoneyPanel/MoneyT"), "500");
  EXPECT_EQ(TextOf(loaded, "HudCanvas/CrystalsPanel/CrystalsT"), "10");

  // Top middle, between the purses: the screen's sky, then the plot.
  const Screenshot covered = Shot("01_loading.png");
  const Screenshot open = Shot("02_loaded.png");
  ASSERT_TRUE(covered.Loaded() && open.Loaded());
  const Rgb sky = covered.At(640, 300);
  EXPECT_GT(sky.b, sky.g);
  EXPECT_GT(sky.b, sky.r + 60);
  const Rgb plot = open.At(640, 300);
  EXPECT_GT(plot.g, plot.b + 40) << "the plot's grass shows once the screen has faded";
}

TEST_F(HudRun, ALevelUpShowsItsNoticeForAboutSixSeconds) {
  ASSERT_TRUE(run->ok()) << run->failure();
  const nlohmann::json up = run->Dump("03_level_up.json");
  EXPECT_EQ(up["player"]["Level"], 2);
  EXPECT_EQ(TextOf(up, "HudCanvas/Notifications/Notice1/Text"), "Новый 2 уровень!");
  EXPECT_EQ(Widget(up, "HudCanvas/Notifications/Notice2"), nullptr);
  EXPECT_EQ(TextOf(up, "HudCanvas/LevelBadge/LevelT"), "2");
  EXPECT_EQ(TextOf(up, "HudCanvas/ExpBar/ExpT"), "0/200");
  EXPECT_EQ(TextOf(up, "HudCanvas/ExpCaption/AllExpT"), "0");
  EXPECT_EQ(TextOf(up, "HudCanvas/MoneyPanel/MoneyT"), "1100");
  EXPECT_EQ(TextOf(up, "HudCanvas/CrystalsPanel/CrystalsT"), "12");

  EXPECT_TRUE(
      Widget(run->Dump("04_still_shown.json"), "HudCanvas/Notifications/Notice1").is_object())
      << "still up five and a half seconds later";
  EXPECT_EQ(Widget(run->Dump("05_notice_gone.json"), "HudCanvas/Notifications/Notice1"), nullptr)
      << "gone six and a half seconds later";

  // The notice's dark plate near its left end, then the plot again.
  const nlohmann::json rect = Widget(up, "HudCanvas/Notifications/Notice1")["rect"];
  ASSERT_TRUE(rect.is_array());
  const int x = static_cast<int>(rect[0].get<double>()) + 30;
  const int y = static_cast<int>(rect[1].get<double>() + rect[3].get<double>() / 2);
  const Screenshot shown = Shot("03_level_up.png");
  const Screenshot gone = Shot("05_notice_gone.png");
  ASSERT_TRUE(shown.Loaded() && gone.Loaded());
  EXPECT_LT(Brightness(shown.At(x, y)), 80);
  EXPECT_GT(Brightness(gone.At(x, y)), 100);
}

// On the game's own scene, with no developer control: a chicken bought in the shop pays its
// experience for being placed and on every one-second hold, until the player reaches level 2.
// (Its rewards land at once, as above.)
class LevelUpOnTheGameScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run =
        std::make_unique<PlayRun>("", "tests/play/scripts/farm_level_up.json", "", kSkipAnimations);
  }
  static void TearDownTestSuite() { run.reset(); }
  Screenshot Shot(const std::string& file) const {
    return Screenshot((run->out() / file).string());
  }

  static inline std::unique_ptr<PlayRun> run;
};

TEST_F(LevelUpOnTheGameScene, TheHudCountsUpToTheLevelAndItsNoticeComesAndGoes) {
  ASSERT_TRUE(run->ok()) << run->failure();
  EXPECT_EQ(TextOf(run->Dump("02_chicken_placed.json"), "HudCanvas/ExpBar/ExpT"), "4/100");
  ASSERT_EQ(run->Object("03_chicken_ready.json", "Chicken")["Ready"], true);

  const nlohmann::json before = run->Dump("04_before_level_up.json");
  EXPECT_EQ(before["player"]["Level"], 1);
  EXPECT_EQ(TextOf(before, "HudCanvas/ExpBar/ExpT"), "96/100");
  EXPECT_EQ(TextOf(before, "HudCanvas/LevelBadge/LevelT"), "1");
  EXPECT_EQ(Widget(before, "HudCanvas/Notifications/Notice1"), nullptr);
  const std::string money_before = TextOf(before, "HudCanvas/MoneyPanel/MoneyT");

  const nlohmann::json up = run->Dump("05_level_up.json");
  EXPECT_EQ(up["player"]["Level"], 2);
  EXPECT_EQ(TextOf(up, "HudCanvas/LevelBadge/LevelT"), "2");
  EXPECT_EQ(TextOf(up, "HudCanvas/ExpBar/ExpT"), "0/200");
  EXPECT_EQ(TextOf(up, "HudCanvas/Notifications/Notice1/Text"), "Новый 2 уровень!");
  // The hold's 15 and the level's 600.
  EXPECT_EQ(TextOf(up, "HudCanvas/MoneyPanel/MoneyT"),
            std::to_string(std::stoi(money_before) + 615));
  EXPECT_EQ(TextOf(up, "HudCanvas/CrystalsPanel/CrystalsT"), "12");

  EXPECT_TRUE(
      Widget(run->Dump("06_still_shown.json"), "HudCanvas/Notifications/Notice1").is_object())
      << "still up five seconds later";
  EXPECT_EQ(Widget(run->Dump("07_notice_gone.json"), "HudCanvas/Notifications/Notice1"), nullptr)
      << "gone six and a half seconds later";

  // The notice's dark plate on the plot, then the plot again.
  const nlohmann::json rect = Widget(up, "HudCanvas/Notifications/Notice1")["rect"];
  ASSERT_TRUE(rect.is_array());
  const int x = static_cast<int>(rect[0].get<double>()) + 30;
  const int y = static_cast<int>(rect[1].get<double>() + rect[3].get<double>() / 2);
  const Screenshot before_shot = Shot("01_before_level_up.png");
  const Screenshot shown = Shot("02_level_up.png");
  const Screenshot gone = Shot("03_notice_gone.png");
  ASSERT_TRUE(before_shot.Loaded() && shown.Loaded() && gone.Loaded());
  EXPECT_GT(Brightness(before_shot.At(x, y)), 100);
  EXPECT_LT(Brightness(shown.At(x, y)), 80);
  EXPECT_GT(Brightness(gone.At(x, y)), 100);
}

// Beside the notice, the level's window: the new level, what it paid, what it opened in the
// shop; it stays until the player taps, and the tap closes it.
TEST_F(LevelUpOnTheGameScene, ItsWindowShowsWhatTheLevelPaidAndUnlockedUntilATap) {
  ASSERT_TRUE(run->ok()) << run->failure();
  EXPECT_EQ(run->Dump("04_before_level_up.json")["levelUp"]["open"], false);
  const nlohmann::json up = run->Dump("05_level_up.json");
  EXPECT_EQ(up["levelUp"]["open"], true);
  EXPECT_EQ(up["levelUp"]["level"], 2);
  EXPECT_EQ(up["levelUp"]["money"], 600);
  EXPECT_EQ(up["levelUp"]["crystals"], 2);
  // The shop's level-2 entries, in the shop's order.
  EXPECT_EQ(up["levelUp"]["unlocked"],
            (nlohmann::json{"Морковь", "Мельница", "Курятник", "Клумба", "Яблоня"}));
  const std::string box = "LevelUpCanvas/LevelUpWindow/Panel/Box/";
  EXPECT_EQ(TextIn(up, box + "Star/LevelT"), "2");
  EXPECT_EQ(TextIn(up, box + "Rewards/MoneyT"), "+600");
  EXPECT_EQ(TextIn(up, box + "Rewards/CrystalsT"), "+2");
  // The hold's collect, then (in the same frame, either way round) the fanfare and the window.
  const std::vector<std::string> played = Strings(up["audio"]["played"]);
  EXPECT_TRUE(InOrder(played, {"collect", "level_up"}));
  EXPECT_TRUE(InOrder(played, {"collect", "window_open"}));

  EXPECT_EQ(run->Dump("07_notice_gone.json")["levelUp"]["open"], true) << "no time closes it";
  const nlohmann::json closed = run->Dump("08_window_closed.json");
  EXPECT_EQ(closed["levelUp"]["open"], false);
  EXPECT_EQ(WidgetIn(closed, "LevelUpCanvas/LevelUpWindow/Panel"), nullptr);
  EXPECT_EQ(closed["player"], up["player"]) << "the tap that closed it did nothing else";
}

}  // namespace
}  // namespace farm::play
