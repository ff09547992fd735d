// The touch interface on the game's own scene, played only through taps, holds, drags, two
// fingers and the wheel: the zoom about the fingers, the object being dragged drawn above the
// scenery, the action ring that any window or a second press frees and nothing presses through,
// refused taps that say why, ready marks, Delete that asks first, and a mill that pays once
// and starts over, kept as such with the zoom across two more starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/play/PlayChecks.hpp"
#include "tests/play/PlayRun.hpp"

namespace farm::play {
namespace {

namespace fs = std::filesystem;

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

std::vector<std::string> Marked(const nlohmann::json& dump) {
  std::vector<std::string> marked;
  for (const auto& o : dump["objects"]) {
    const std::string path = o["path"];
    const std::string mark = "/ReadyMark";
    if (path.size() > mark.size() &&
        path.compare(path.size() - mark.size(), mark.size(), mark) == 0)
      marked.push_back(path.substr(0, path.size() - mark.size()));
  }
  return marked;
}

bool Has(const std::vector<std::string>& list, const std::string& what) {
  return std::find(list.begin(), list.end(), what) != list.end();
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
  EXPECT_TRUE(Has(Notices(run->Dump("09_locked_card.json")), "Доступно с 2 уровня"));
  const nlohmann::json water = run->Dump("10_water_refused.json");
  EXPECT_TRUE(Has(Notices(water), "Полив пока недоступен"));
  // The ring stays for the crop.
  EXPECT_EQ(water["ring"]["object"], "Wheat");
  EXPECT_EQ(water["ring"]["shown"], true);
}

TEST_F(TouchRoad, ReadyObjectsAreMarkedUntilTheyAreCollected) {
  ASSERT_TRUE(run->ok()) << run->failure();
  EXPECT_TRUE(Marked(run->Dump("11_chicken_ring.json")).empty());
  const std::vector<std::string> ready = Marked(run->Dump("13_ready_marks.json"));
  EXPECT_TRUE(Has(ready, "Wheat"));
  EXPECT_TRUE(Has(ready, "Chicken"));
  EXPECT_FALSE(Has(ready, "Bed"));
  // The harvested wheat is gone; the chicken stays ready and marked.
  EXPECT_EQ(Marked(run->Dump("14_harvested.json")), std::vector<std::string>{"Chicken"});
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

// A mill bought at level 2 pays its flour once when held ready and starts its production over;
// two more starts find it producing with the same times and the camera at the same zoom.
class WorkshopRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    data = fs::temp_directory_path() / ("farm_workshop_" + std::to_string(getpid()));
    fs::remove_all(data);
    first = std::make_unique<PlayRun>("", "tests/play/scripts/workshop_road.json", data);
    second = std::make_unique<PlayRun>("", "tests/play/scripts/workshop_again.json", data);
    third = std::make_unique<PlayRun>("", "tests/play/scripts/workshop_again.json", data);
  }
  static void TearDownTestSuite() {
    third.reset();
    second.reset();
    first.reset();
    fs::remove_all(data);
  }
  static inline fs::path data;
  static inline std::unique_ptr<PlayRun> first, second, third;
};

int Flour(const nlohmann::json& dump) {
  int count = 0;
  for (const auto& cell : dump["inventory"]["cells"]) count += cell["item"] == "FlourItem";
  return count;
}

TEST_F(WorkshopRoad, AReadyMillPaysOnceStartsOverAndIsKeptSoAcrossStarts) {
  ASSERT_TRUE(first->ok()) << first->failure();
  EXPECT_EQ(first->Dump("01_level_two.json")["player"]["Level"], 2);
  const nlohmann::json ready = first->Object("03_mill_ready.json", "Mill");
  ASSERT_TRUE(ready.is_object());
  EXPECT_EQ(ready["Ready"], true);
  EXPECT_TRUE(Has(Marked(first->Dump("03_mill_ready.json")), "Mill"));

  const nlohmann::json collected_dump = first->Dump("04_mill_collected.json");
  const nlohmann::json collected = first->Object("04_mill_collected.json", "Mill");
  EXPECT_EQ(collected["Ready"], false);
  EXPECT_FALSE(Has(Marked(collected_dump), "Mill"));
  EXPECT_EQ(Flour(collected_dump), Flour(first->Dump("03_mill_ready.json")) + 1);
  EXPECT_EQ(collected_dump["player"]["Exp"].get<int>(),
            first->Dump("03_mill_ready.json")["player"]["Exp"].get<int>() + 15);
  // Its 90 seconds start at the harvest.
  EXPECT_NEAR(collected["EndTime"].get<double>() - collected["BuildedTime"].get<double>(), 90,
              1e-3);
  EXPECT_GT(collected["BuildedTime"].get<double>(), ready["EndTime"].get<double>());
  const nlohmann::json ring = first->Dump("05_mill_ring.json")["ring"];
  EXPECT_EQ(ring["object"], "Mill");
  EXPECT_EQ(ring["collecting"], false);
  EXPECT_EQ(ring["timeShown"], true);
  EXPECT_EQ(ring["time"], "0:01:29");

  SCOPED_TRACE("two more starts find the mill producing and the zoom kept");
  const nlohmann::json end = first->Dump("06_end.json")["camera"];
  EXPECT_NEAR(end["zoom"].get<double>(), 1.5, 1e-3);
  for (PlayRun* again : {second.get(), third.get()}) {
    ASSERT_TRUE(again->ok()) << again->failure();
    const nlohmann::json mill = again->Object("01_again.json", "Mill");
    ASSERT_TRUE(mill.is_object());
    EXPECT_EQ(mill["Ready"], false);
    EXPECT_NEAR(mill["BuildedTime"].get<double>(), collected["BuildedTime"].get<double>(), 1e-3);
    EXPECT_NEAR(mill["EndTime"].get<double>(), collected["EndTime"].get<double>(), 1e-3);
    const nlohmann::json ring = again->Dump("01_again.json")["ring"];
    EXPECT_EQ(ring["object"], "Mill");
    EXPECT_EQ(ring["timeShown"], true);
    EXPECT_NEAR(again->Dump("01_again.json")["camera"]["zoom"].get<double>(), 1.5, 1e-3);
  }
}

}  // namespace
}  // namespace farm::play
