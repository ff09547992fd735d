// What a player's pass over the game's own scene found: the placement's tick next to the task
// rows stays clear of them and confirms.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace farm::play
