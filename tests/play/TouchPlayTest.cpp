// The touch interface on the game's own scene, played only through taps, holds, drags, two
// fingers and the wheel: the zoom about the fingers, the object being dragged drawn above the
// scenery, the action ring that any window or a second press frees and nothing presses through,
// refused taps that say why, ready marks, and Delete that asks first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/play/PlayChecks.hpp"
#include "tests/play/PlayRun.hpp"

namespace farm::play {
namespace {

// The plot point under a screen pixel, from a dump's camera section and the screen size.
struct View {
  double x, y, size;
  double w = 1280, h = 720;
  explicit View(const nlohmann::json& camera)
      : x(camera["position"][0]), y(camera["position"][1]), size(camera["orthographicSize"]) {}
  std::pair<double, double> Under(double sx, double sy) const {
    const double k = 2 * size / h;
    return {x + (sx - w / 2) * k, y - (sy - h / 2) * k};
  }
};

std::vector<std::string> Notices(const nlohmann::json& dump) {
  std::vector<std::string> texts;
  for (const auto& w : dump["widgets"]) {
    const std::string path = w["path"];
    if (path.find("Notifications/Notice") != std::string::npos && w["name"] == "Text") {
      texts.push_back(w["text"]);
    }
  }
  return texts;
}

class TouchRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run = std::make_unique<PlayRun>("", "tests/play/scripts/touch_road.json");
  }
  static void TearDownTestSuite() { run.reset(); }
  static inline std::unique_ptr<PlayRun> run;
};

TEST_F(TouchRoad, TwoFingersZoomAboutTheirCentreAndTheWheelZoomsBackOut) {
  ASSERT_TRUE(run->ok()) << run->failure();
  const nlohmann::json start = run->Dump("01_start.json")["camera"];
  const nlohmann::json pinched = run->Dump("02_pinched.json")["camera"];
  EXPECT_EQ(start["zoom"], 1.0);
  // The fingers went from 100 to 200 pixels apart about (800, 300).
  EXPECT_NEAR(pinched["zoom"].get<double>(), 2, 1e-3);
  EXPECT_NEAR(pinched["orthographicSize"].get<double>(),
              start["orthographicSize"].get<double>() / 2, 1e-3);
  const auto before = View(start).Under(800, 300);
  const auto after = View(pinched).Under(800, 300);
  EXPECT_NEAR(after.first, before.first, 1e-2);
  EXPECT_NEAR(after.second, before.second, 1e-2);
  EXPECT_EQ(pinched["moving"], false);
  // The ring opened for nothing on the way.
  EXPECT_EQ(run->Dump("02_pinched.json")["ring"]["open"], false);
  EXPECT_EQ(run->Dump("03_wheeled_out.json")["camera"]["zoom"], 1.0);
}

TEST_F(TouchRoad, AnObjectBeingDraggedIsDrawnAboveThePines) {
  ASSERT_TRUE(run->ok()) << run->failure();
  const nlohmann::json dragged = run->Object("04_dragged_over_pines.json", "Bed");
  ASSERT_TRUE(dragged.is_object());
  EXPECT_EQ(dragged["Moving"], false);
  // Over the pines of the top left corner, above the scenery's order 2.
  EXPECT_LT(dragged["position"][0].get<double>(), -6);
  EXPECT_GT(dragged["position"][1].get<double>(), 8);
  EXPECT_GT(dragged["sortingOrder"].get<int>(), 2);
  // Put down, it is drawn among the others again.
  EXPECT_LE(run->Object("05_bed_ring.json", "Bed")["sortingOrder"].get<int>(), 2);
}

TEST_F(TouchRoad, AWindowFreesTheRingAndNothingIsPressedThroughIt) {
  ASSERT_TRUE(run->ok()) << run->failure();
  EXPECT_EQ(run->Dump("05_bed_ring.json")["ring"]["object"], "Bed");
  for (const char* dump : {"06_inventory_over_ring.json", "07_press_through_window.json"}) {
    SCOPED_TRACE(dump);
    const nlohmann::json state = run->Dump(dump);
    EXPECT_EQ(state["inventory"]["windows"]["InventoryWindow"], true);
    EXPECT_EQ(state["ring"]["open"], false);
    EXPECT_EQ(state["ring"]["shown"], false);
  }
  EXPECT_FALSE(run->Object("07_press_through_window.json", "Bed").is_null());
}

TEST_F(TouchRoad, ASecondPressFreesTheRingOrTakesItForTheOtherObject) {
  ASSERT_TRUE(run->ok()) << run->failure();
  EXPECT_EQ(run->Dump("08_ground_frees.json")["ring"]["open"], false);
  // Pressed while the wheat's ring showed, the chicken takes it, with its time left.
  const nlohmann::json chicken = run->Dump("11_chicken_ring.json")["ring"];
  EXPECT_EQ(chicken["object"], "Chicken");
  EXPECT_EQ(chicken["name"], "Курица");
  EXPECT_EQ(chicken["timeShown"], true);
  EXPECT_EQ(chicken["time"], "0:00:29");
  EXPECT_EQ(run->Dump("12_second_press_frees.json")["ring"]["open"], false);
}

TEST_F(TouchRoad, RefusedTapsSayWhy) {
  ASSERT_TRUE(run->ok()) << run->failure();
  EXPECT_TRUE(Contains(Notices(run->Dump("09_locked_card.json")), "Доступно с 2 уровня"));
  const nlohmann::json water = run->Dump("10_water_refused.json");
  EXPECT_TRUE(Contains(Notices(water), "Полив пока недоступен"));
  // The ring stays for the crop.
  EXPECT_EQ(water["ring"]["object"], "Wheat");
  EXPECT_EQ(water["ring"]["shown"], true);
}

TEST_F(TouchRoad, ReadyObjectsAreMarkedUntilTheyAreCollected) {
  ASSERT_TRUE(run->ok()) << run->failure();
  EXPECT_TRUE(ReadyMarked(run->Dump("11_chicken_ring.json")).empty());
  const std::vector<std::string> ready = ReadyMarked(run->Dump("13_ready_marks.json"));
  EXPECT_TRUE(Contains(ready, "Wheat"));
  EXPECT_TRUE(Contains(ready, "Chicken"));
  EXPECT_FALSE(Contains(ready, "Bed"));
  // The harvested wheat is gone; the chicken stays ready and marked.
  EXPECT_EQ(ReadyMarked(run->Dump("14_harvested.json")), std::vector<std::string>{"Chicken"});
}

TEST_F(TouchRoad, DeleteAsksFirstAndPaysNothingBack) {
  ASSERT_TRUE(run->ok()) << run->failure();
  const nlohmann::json asks = run->Dump("15_delete_asks.json");
  EXPECT_EQ(asks["ring"]["deleteDialog"]["open"], true);
  EXPECT_EQ(asks["ring"]["deleteDialog"]["name"], "Грядка");
  EXPECT_EQ(asks["ring"]["open"], false);
  const int money = asks["player"]["Money"];
  EXPECT_FALSE(run->Object("16_delete_refused.json", "Bed").is_null());
  EXPECT_EQ(run->Dump("16_delete_refused.json")["ring"]["deleteDialog"]["open"], false);
  EXPECT_TRUE(run->Object("17_deleted.json", "Bed").is_null());
  EXPECT_EQ(run->Dump("17_deleted.json")["player"]["Money"], money);
}

}  // namespace
}  // namespace farm::play
