// A workshop on the game's own scene: a chicken held until level 2, a mill bought in the shop
// that pays its flour once when held ready and starts its production over, and two more starts
// that find it producing with the same times and the camera at the zoom the first run left.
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
  EXPECT_TRUE(Contains(ReadyMarked(first->Dump("03_mill_ready.json")), "Mill"));

  const nlohmann::json collected_dump = first->Dump("04_mill_collected.json");
  const nlohmann::json collected = first->Object("04_mill_collected.json", "Mill");
  EXPECT_EQ(collected["Ready"], false);
  EXPECT_FALSE(Contains(ReadyMarked(collected_dump), "Mill"));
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
