// The first-start guide on the game's own scene: a first start plays it end to end, the arrow at
// each control of the crop's road as the player gets there, while the game goes its usual way;
// the next start shows no guide and keeps the settings chosen there (sound, music, the zoom put
// back) for the start after. A guide skipped on a first start is gone, and the game goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/play/PlayChecks.hpp"
#include "tests/play/PlayRun.hpp"

namespace farm::play {
namespace {

namespace fs = std::filesystem;

class GuideRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    data = fs::temp_directory_path() / ("farm_guide_" + std::to_string(getpid()));
    skip_data = data.string() + "_skip";
    fs::remove_all(data);
    fs::remove_all(skip_data);
    first = std::make_unique<PlayRun>("", "tests/play/scripts/first_start_guide.json", data);
    second = std::make_unique<PlayRun>("", "tests/play/scripts/guide_again.json", data);
    third = std::make_unique<PlayRun>("", "tests/play/scripts/plot.json", data);
    skipped = std::make_unique<PlayRun>("", "tests/play/scripts/guide_skip.json", skip_data);
    after_skip = std::make_unique<PlayRun>("", "tests/play/scripts/plot.json", skip_data);
  }
  static void TearDownTestSuite() {
    after_skip.reset();
    skipped.reset();
    third.reset();
    second.reset();
    first.reset();
    fs::remove_all(data);
    fs::remove_all(skip_data);
  }
  static inline fs::path data, skip_data;
  static inline std::unique_ptr<PlayRun> first, second, third, skipped, after_skip;
};

TEST_F(GuideRoad, AFirstStartWalksThroughTheFirstCropOneStepAtATime) {
  ASSERT_TRUE(first->ok()) << first->failure();
  struct Seen {
    const char* dump;
    const char* step;
    const char* pointsAt;
  };
  const Seen road[] = {
      {"01_start.json", "shop", "ShopB"},          {"02_shop.json", "beds", "SubBeds"},
      {"03_beds.json", "bed", "BuyBedEntry"},      {"04_buy.json", "buy", "OkB"},
      {"05_place.json", "place", "ConfirmBuild"},  {"07_wheat.json", "wheat", "ShopB"},
      {"08_crops.json", "wheat", "BuyWheatEntry"}, {"09_buy_wheat.json", "wheat", "OkB"},
      {"10_to_bed.json", "wheat", "Bed"},          {"11_tick.json", "wheat", "ConfirmBuild"},
      {"12_wait.json", "wait", "Wheat"},           {"13_ripe.json", "harvest", "Wheat"},
      {"14_tasks.json", "tasks", "TasksOpenB"},
  };
  for (const Seen& seen : road) {
    SCOPED_TRACE(seen.dump);
    const nlohmann::json guide = first->Dump(seen.dump)["guide"];
    EXPECT_EQ(guide["step"], seen.step);
    EXPECT_EQ(guide["done"], false);
    EXPECT_EQ(guide.value("pointsAt", ""), seen.pointsAt);
    EXPECT_NE(TextIn(first->Dump(seen.dump), "GuideCanvas/GuideBox/GuideT"), "");
  }
  // The wait tells the time left, which runs down.
  const std::string waiting = TextIn(first->Dump("12_wait.json"), "GuideCanvas/GuideBox/GuideT");
  EXPECT_NE(waiting.find("0:00:2"), std::string::npos) << waiting;

  const nlohmann::json done = first->Dump("15_done.json");
  EXPECT_EQ(done["guide"]["step"], nullptr);
  EXPECT_EQ(done["guide"]["done"], true);
  EXPECT_TRUE(WidgetIn(done, "GuideCanvas/GuideBox").is_null());
  EXPECT_TRUE(WidgetIn(done, "GuideCanvas/GuideArrow").is_null());
}

TEST_F(GuideRoad, TheGameGoesItsUsualWayUnderTheGuide) {
  ASSERT_TRUE(first->ok()) << first->failure();
  // The bed (20) and the wheat (10) paid for, the wheat's 25 earned: what the crop road pays.
  EXPECT_EQ(first->Dump("05_place.json")["player"]["Money"], 480);
  EXPECT_EQ(first->Dump("12_wait.json")["player"]["Money"], 470);
  EXPECT_EQ(first->Dump("14_tasks.json")["player"]["Money"], 495);
  EXPECT_EQ(first->Object("13_ripe.json", "Wheat")["Ready"], true);
  EXPECT_TRUE(first->Object("14_tasks.json", "Wheat").is_null()) << "harvested";
  // Nothing of the guide but its button catches a press.
  const nlohmann::json waiting = first->Dump("12_wait.json");
  for (const auto& w : waiting["widgets"]) {
    const std::string path = w["path"];
    if (path.rfind("GuideCanvas/", 0) != 0) continue;
    EXPECT_TRUE(!w.contains("interactable") || path.find("SkipB") != std::string::npos) << path;
  }
}

TEST_F(GuideRoad, TheNextStartsShowNoGuideAndKeepTheSettings) {
  ASSERT_TRUE(second->ok()) << second->failure();
  const nlohmann::json again = second->Dump("01_again.json");
  EXPECT_EQ(again["guide"]["step"], nullptr);
  EXPECT_EQ(again["guide"]["done"], true);
  EXPECT_EQ(again["audio"]["sound"], true);
  EXPECT_EQ(again["audio"]["music"], true);

  ASSERT_GT(second->Dump("02_zoomed.json")["camera"]["zoom"].get<double>(), 1.5);
  const nlohmann::json settings = second->Dump("03_settings.json");
  EXPECT_EQ(settings["settings"]["open"], true);
  EXPECT_EQ(TextIn(settings, "SettingsCanvas/SettingsWindow/Panel/Box/SoundRow/SoundB/State"),
            "Выкл");
  EXPECT_EQ(TextIn(settings, "SettingsCanvas/SettingsWindow/Panel/Box/MusicRow/MusicB/State"),
            "Выкл");
  EXPECT_EQ(settings["audio"]["sound"], false);
  EXPECT_EQ(settings["audio"]["music"], false);
  EXPECT_DOUBLE_EQ(settings["camera"]["zoom"].get<double>(), 1.0);
  // Its own buttons' taps are the last sounds heard: switched off, nothing more plays.
  const auto played = Strings(settings["audio"]["played"]);
  ASSERT_FALSE(played.empty());
  const nlohmann::json shop = second->Dump("04_shop.json");
  EXPECT_EQ(Strings(shop["audio"]["played"]), played) << "no sound once switched off";
  EXPECT_EQ(shop["settings"]["gearShown"], false) << "the shop stands alone";

  ASSERT_TRUE(third->ok()) << third->failure();
  const nlohmann::json third_start = third->Dump("plot.json");
  EXPECT_EQ(third_start["audio"]["sound"], false);
  EXPECT_EQ(third_start["audio"]["music"], false);
  EXPECT_DOUBLE_EQ(third_start["camera"]["zoom"].get<double>(), 1.0);
  EXPECT_EQ(third_start["guide"]["done"], true);
  EXPECT_EQ(TextIn(third_start, "GuideCanvas/GuideBox/GuideT"),
            "<no widget GuideCanvas/GuideBox/GuideT>");
}

TEST_F(GuideRoad, AGuideSkippedOnAFirstStartIsGoneForGood) {
  ASSERT_TRUE(skipped->ok()) << skipped->failure();
  EXPECT_EQ(skipped->Dump("01_start.json")["guide"]["step"], "shop");
  const nlohmann::json gone = skipped->Dump("02_skipped.json");
  EXPECT_EQ(gone["guide"]["step"], nullptr);
  EXPECT_EQ(gone["guide"]["done"], true);
  // The shop it was shown over goes on as before.
  EXPECT_FALSE(WidgetIn(skipped->Dump("03_beds.json"),
                        "ShopCanvas/Shop/Panel/Window/Content/PanelBeds/BuyBedEntry")
                   .is_null());
  ASSERT_TRUE(after_skip->ok()) << after_skip->failure();
  EXPECT_EQ(after_skip->Dump("plot.json")["guide"]["step"], nullptr);
  EXPECT_EQ(after_skip->Dump("plot.json")["guide"]["done"], true);
}

}  // namespace
}  // namespace farm::play
