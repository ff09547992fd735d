// What a player's pass over the game's own scene found: the placement's tick next to the task
// rows stays clear of them and confirms, a task row's pictures and button never cover one
// another (a finished task's end button stood over its prize), and a task that comes while the
// farm is in view shows nothing until its content is drawn, and the guide's arrow leaves the
// ring over the wheat uncovered; a crop bought while a bed stands in the middle of the view
// waits over that bed's middle, and a press there plants it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/play/PlayChecks.hpp"
#include "tests/play/PlayRun.hpp"

namespace farm::play {
namespace {

struct Rect {
  double x, y, w, h;
  bool Overlaps(const Rect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

Rect RectOf(const nlohmann::json& widget) {
  const nlohmann::json& r = widget["rect"];
  return {r[0], r[1], r[2], r[3]};
}

const std::string kRows = "TasksCanvas/DownButtons/Row/TaskRows";
const std::string kRow = kRows + "/TaskRow";

// Seeded so that one of the three tasks asks for nothing and shows its end button at once.
PlayRun& PlaceByTheRows() {
  return SharedRun("", "tests/play/scripts/place_by_the_rows.json", "--seed 7");
}

TEST(PlayerPass, TheTickOfAnObjectPutBesideTheTaskRowsStaysClearOfThemAndConfirms) {
  PlayRun& run = PlaceByTheRows();
  ASSERT_TRUE(run.ok()) << run.failure();
  const nlohmann::json tick = run.Dump("02_tick.json");
  const nlohmann::json confirm = WidgetIn(tick, "Canvas/ConfirmBuild");
  ASSERT_TRUE(confirm.is_object());
  const Rect at = RectOf(confirm);
  int covering = 0;
  for (const auto& w : tick["widgets"]) {
    const std::string path = w["path"];
    const bool rows = path == kRows;
    const bool button =
        path.rfind("TasksCanvas/DownButtons/", 0) == 0 && w.contains("interactable");
    if (!rows && !button) continue;
    ++covering;
    EXPECT_FALSE(at.Overlaps(RectOf(w))) << "the tick lies under " << path;
  }
  EXPECT_GT(covering, 1);
  // The bed was dragged to the tile beside the rows; the tick's tap put it down there.
  const nlohmann::json placed = run.Dump("03_placed.json");
  EXPECT_TRUE(placed["placement"]["current"].is_null());
  const nlohmann::json bed = run.Object("03_placed.json", "Bed");
  ASSERT_TRUE(bed.is_object());
  EXPECT_TRUE(Near(bed["position"], {4, 2, 0}));
}

TEST(PlayerPass, ATaskRowsPicturesTextsAndEndButtonDoNotCoverOneAnother) {
  for (const char* size : {"1280x720", "720x1280"}) {
    SCOPED_TRACE(size);
    PlayRun run("", "tests/play/scripts/plot.json", {}, std::string("--seed 7 --size ") + size);
    ASSERT_TRUE(run.ok()) << run.failure();
    const nlohmann::json dump = run.Dump("plot.json");
    // The rows in order, each with the rectangles of its parts.
    std::vector<std::vector<std::pair<std::string, Rect>>> rows;
    bool end_shown = false;
    for (const auto& w : dump["widgets"]) {
      const std::string path = w["path"];
      if (path == kRow) {
        rows.emplace_back();
      } else if (path.rfind(kRow + "/", 0) == 0 && !rows.empty() && w.contains("rect")) {
        const std::string part = path.substr(kRow.size() + 1);
        if (part.find('/') != std::string::npos) continue;
        end_shown = end_shown || part == "EndB";
        rows.back().emplace_back(part, RectOf(w));
      }
    }
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(end_shown) << "no task of this seed is done at the start";
    for (const auto& parts : rows) {
      EXPECT_GE(parts.size(), 3u);  // progress, plant and name; a prize and an end button
      for (std::size_t i = 0; i < parts.size(); ++i) {
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
          EXPECT_FALSE(parts[i].second.Overlaps(parts[j].second))
              << parts[i].first << " and " << parts[j].first;
        }
      }
    }
  }
}

// The rows in order: each row's opacity and its name's text.
struct RowSeen {
  double opacity;
  std::string name;
};
std::vector<RowSeen> RowsIn(const nlohmann::json& dump) {
  std::vector<RowSeen> rows;
  for (const auto& w : dump["widgets"]) {
    const std::string path = w["path"];
    if (path == kRow) rows.push_back({w.value("opacity", 1.0), ""});
    if (path == kRow + "/Name" && !rows.empty()) rows.back().name = w.value("text", "");
  }
  return rows;
}

TEST(PlayerPass, ATaskThatComesWhileTheFarmIsInViewIsUnseenUntilItIsDrawn) {
  PlayRun& run = SharedRun("", "tests/play/scripts/next_task_row.json", "--seed 7");
  ASSERT_TRUE(run.ok()) << run.failure();
  ASSERT_EQ(RowsIn(run.Dump("01_ended.json")).size(), 2u);
  bool came = false;
  bool drawn = false;
  for (int k = 0; k < 50 && !drawn; ++k) {
    const std::string file = "next_" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".json";
    SCOPED_TRACE(file);
    const std::vector<RowSeen> rows = RowsIn(run.Dump(file));
    ASSERT_FALSE(rows.empty());
    if (rows.size() < 3) continue;
    ASSERT_EQ(rows.size(), 3u);
    const RowSeen& fresh = rows[2];
    if (fresh.name.find('{') != std::string::npos) {
      came = true;
      EXPECT_EQ(fresh.opacity, 0) << "the row shows \"" << fresh.name << "\"";
    } else {
      drawn = true;
      EXPECT_EQ(fresh.name.rfind("Собрать ", 0), 0u) << fresh.name;
      EXPECT_EQ(fresh.opacity, 1);
    }
  }
  EXPECT_TRUE(came) << "no dump caught the fresh row before its draw";
  EXPECT_TRUE(drawn) << "the fresh row was never drawn";
}

// On the guide's wait step the arrow points at the wheat; the ring opened over it shows the
// time where the arrow stood, so the arrow goes while the ring is open and comes back after.
TEST(PlayerPass, TheGuidesArrowLeavesTheWheatsRingAndItsTimeUncovered) {
  PlayRun& run = SharedRun("", "tests/play/scripts/guide_wait_ring.json");
  ASSERT_TRUE(run.ok()) << run.failure();
  const nlohmann::json wait = run.Dump("01_wait.json");
  EXPECT_EQ(wait["guide"]["step"], "wait");
  EXPECT_EQ(wait["guide"]["pointsAt"], "Wheat");
  const nlohmann::json ring = run.Dump("02_ring.json");
  ASSERT_EQ(ring["ring"]["open"], true);
  EXPECT_EQ(ring["guide"]["step"], "wait");
  EXPECT_FALSE(ring["guide"].contains("pointsAt"));
  EXPECT_TRUE(WidgetIn(ring, "GuideCanvas/GuideArrow").is_null());
  const nlohmann::json shut = run.Dump("03_ring_shut.json");
  EXPECT_EQ(shut["ring"]["open"], false);
  EXPECT_EQ(shut["guide"]["pointsAt"], "Wheat");
  EXPECT_TRUE(WidgetIn(shut, "GuideCanvas/GuideArrow").is_object());
}

// A bed put down where it appeared stands in the middle of the view, where the next crop
// bought waits: the crop covered the middle of the bed, and a press there did nothing.
TEST(PlayerPass, ACropWaitingOverABedIsPlantedByAPressOnTheBedsMiddle) {
  for (const char* size : {"1280x720", "1080x2400"}) {
    SCOPED_TRACE(size);
    PlayRun run("", "tests/play/scripts/plant_on_the_middle_bed.json", {},
                std::string("--size ") + size);
    ASSERT_TRUE(run.ok()) << run.failure();
    const nlohmann::json bed = run.Object("01_wheat_waiting.json", "Bed");
    const nlohmann::json waiting = run.Object("01_wheat_waiting.json", "Wheat");
    ASSERT_TRUE(bed.is_object());
    ASSERT_TRUE(waiting.is_object());
    EXPECT_EQ(bed["position"][0], waiting["position"][0]) << "the crop waits over the bed";
    EXPECT_EQ(bed["position"][1], waiting["position"][1]);
    EXPECT_EQ(run.Dump("01_wheat_waiting.json")["placement"]["confirmShown"], false);
    // The tap lands on the bed's middle, under the crop.
    EXPECT_EQ(run.Dump("02_bed_tapped.json")["placement"]["confirmShown"], true);
    const nlohmann::json planted = run.Dump("03_planted.json");
    EXPECT_TRUE(planted["placement"]["current"].is_null());
    const nlohmann::json crop = run.Object("03_planted.json", "Wheat");
    ASSERT_TRUE(crop.is_object());
    EXPECT_EQ(crop["position"][0], bed["position"][0]);
    EXPECT_EQ(crop["position"][1], bed["position"][1]);
    EXPECT_EQ(planted["player"]["Exp"].get<int>(),
              run.Dump("01_wheat_waiting.json")["player"]["Exp"].get<int>() + 3);
  }
}

}  // namespace
}  // namespace farm::play
