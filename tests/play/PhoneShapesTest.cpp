// The game's own scene on five phone shapes, sideways and upright: every control a finger can
// press is at least 48 px on its shorter side and whole on the screen, the HUD's counters, the
// open window and the bottom buttons never overlap, a window folds the bottom buttons away, the
// whole plot is in view at the start, and upright the plot fills the width with the task rows
// clear of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/play/PlayRun.hpp"

namespace farm::play {
namespace {

struct Rect {
  double x, y, w, h;
  double right() const { return x + w; }
  double bottom() const { return y + h; }
  bool Overlaps(const Rect& o) const {
    return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
  }
};

std::optional<Rect> RectOf(const nlohmann::json& widget) {
  if (!widget.is_object() || !widget.contains("rect")) return std::nullopt;
  const nlohmann::json& r = widget["rect"];
  return Rect{r[0], r[1], r[2], r[3]};
}

std::optional<Rect> Find(const nlohmann::json& dump, const std::string& path) {
  for (const auto& w : dump["widgets"]) {
    if (w["path"] == path) return RectOf(w);
  }
  return std::nullopt;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

const char* const kRow = "TasksCanvas/DownButtons/Row/";
// The HUD's counters; the level's star is drawn over the start of its experience bar, so the
// two count as one.
const char* const kHud[] = {"HudCanvas/ExpBar", "HudCanvas/MoneyPanel", "HudCanvas/CrystalsPanel"};

struct Shape {
  int w, h;
};
void PrintTo(const Shape& s, std::ostream* os) {
  *os << s.w << "x" << s.h;
}

// Each dump of the run and the window it shows (empty: none).
struct Stop {
  const char* dump;
  const char* window;
};
const Stop kStops[] = {
    {"01_plot.json", ""},
    {"02_shop.json", "ShopCanvas/Shop/Panel/Window"},
    {"03_buy.json", "ShopDialogCanvas/BuyWindow/Panel/Box"},
    {"04_placing.json", ""},
    {"05_ring.json", ""},
    {"06_delete.json", "RingCanvas/DeleteDialog/Panel/Box"},
    {"07_inventory.json", "InventoryCanvas/InventoryWindow/Frame/Panel"},
    {"08_warehouse.json", "InventoryCanvas/WarehouseWindow/Frame/Panel"},
    {"09_tasks.json", "TasksCanvas/TasksWindow"},
    {"10_folded.json", ""},
    {"11_unfolded.json", ""},
};

void ExpectControlsBigEnoughAndWhole(PlayRun& run, const Shape& shape) {
  for (const Stop& stop : kStops) {
    SCOPED_TRACE(stop.dump);
    const nlohmann::json dump = run.Dump(stop.dump);
    ASSERT_TRUE(dump.is_object());
    int controls = 0;
    for (const auto& w : dump["widgets"]) {
      if (!w.contains("interactable")) continue;
      const std::optional<Rect> r = RectOf(w);
      if (!r) continue;
      const std::string path = w["path"];
      SCOPED_TRACE(path);
      ++controls;
      EXPECT_GE(std::min(r->w, r->h), 48);
      // Rows of a scroll view may lie below or above its view; nothing is cut off sideways.
      const bool scrolled =
          path.find("/Content/") != std::string::npos || path.find("/Scroll/") != std::string::npos;
      EXPECT_GE(r->x, -0.5);
      EXPECT_LE(r->right(), shape.w + 0.5);
      if (!scrolled) {
        EXPECT_GE(r->y, -0.5);
        EXPECT_LE(r->bottom(), shape.h + 0.5);
      }
    }
    EXPECT_GT(controls, 0);
  }
}

void ExpectNoOverlaps(PlayRun& run) {
  for (const Stop& stop : kStops) {
    SCOPED_TRACE(stop.dump);
    const nlohmann::json dump = run.Dump(stop.dump);
    std::vector<std::pair<std::string, Rect>> parts;
    for (const char* path : kHud) {
      std::optional<Rect> r = Find(dump, path);
      ASSERT_TRUE(r) << path << " is not shown";
      if (path == std::string("HudCanvas/ExpBar")) {
        const std::optional<Rect> star = Find(dump, "HudCanvas/LevelBadge");
        ASSERT_TRUE(star);
        const double x = std::min(r->x, star->x);
        const double y = std::min(r->y, star->y);
        r = Rect{x, y, std::max(r->right(), star->right()) - x,
                 std::max(r->bottom(), star->bottom()) - y};
      }
      parts.emplace_back(path, *r);
    }
    bool row_shown = false;
    for (const auto& w : dump["widgets"]) {
      const std::string path = w["path"];
      // The row's direct children: the task rows and the four round buttons.
      if (!StartsWith(path, kRow) || path.find('/', std::string(kRow).size()) != std::string::npos)
        continue;
      row_shown = true;
      if (const std::optional<Rect> r = RectOf(w)) parts.emplace_back(path, *r);
    }
    if (*stop.window != '\0') {
      const std::optional<Rect> window = Find(dump, stop.window);
      ASSERT_TRUE(window) << stop.window << " is not shown";
      parts.emplace_back(stop.window, *window);
      // A window folds the bottom buttons away, the one that unfolds them too.
      EXPECT_FALSE(row_shown);
      EXPECT_FALSE(Find(dump, "TasksCanvas/DownButtons/UnfoldB"));
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        EXPECT_FALSE(parts[i].second.Overlaps(parts[j].second))
            << parts[i].first << " and " << parts[j].first;
      }
    }
  }
  // Folded by hand the row goes and its unfold button shows; unfolded it comes back.
  EXPECT_FALSE(Find(run.Dump("10_folded.json"), std::string(kRow) + "ShopB"));
  EXPECT_TRUE(Find(run.Dump("10_folded.json"), "TasksCanvas/DownButtons/UnfoldB"));
  EXPECT_TRUE(Find(run.Dump("11_unfolded.json"), std::string(kRow) + "ShopB"));
}

// The plot's outline on the screen, from the dump's camera section.
Rect PlotOnScreen(const nlohmann::json& camera, const Shape& shape) {
  const double k = 2 * camera["orthographicSize"].get<double>() / shape.h;
  const double cx = camera["position"][0];
  const double cy = camera["position"][1];
  const nlohmann::json& p = camera["plot"];
  const double left = shape.w / 2.0 + (p[0].get<double>() - cx) / k;
  const double right = shape.w / 2.0 + (p[2].get<double>() - cx) / k;
  const double top = shape.h / 2.0 - (p[3].get<double>() - cy) / k;
  const double bottom = shape.h / 2.0 - (p[1].get<double>() - cy) / k;
  return {left, top, right - left, bottom - top};
}

void ExpectTheWholePlotInView(PlayRun& run, const Shape& shape) {
  const nlohmann::json dump = run.Dump("01_plot.json");
  EXPECT_EQ(dump["camera"]["zoom"], 1.0);
  const Rect plot = PlotOnScreen(dump["camera"], shape);
  EXPECT_GE(plot.x, -0.5);
  EXPECT_GE(plot.y, -0.5);
  EXPECT_LE(plot.right(), shape.w + 0.5);
  EXPECT_LE(plot.bottom(), shape.h + 0.5);
  if (shape.h > shape.w) {
    // Upright the plot fills the width, and the task rows keep clear of it.
    EXPECT_GE(plot.w, 0.9 * shape.w);
    const std::optional<Rect> rows = Find(dump, std::string(kRow) + "TaskRows");
    ASSERT_TRUE(rows);
    EXPECT_FALSE(rows->Overlaps(plot));
  }
}

class PhoneShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(PhoneShapes, TheInterfaceFitsAndThePlotIsInView) {
  const Shape shape = GetParam();
  const std::string size = std::to_string(shape.w) + "x" + std::to_string(shape.h);
  PlayRun run("", "tests/play/scripts/phone_shapes.json", {}, "--size " + size);
  ASSERT_TRUE(run.ok()) << run.failure();
  {
    SCOPED_TRACE("controls at least 48 px and whole on the screen");
    ExpectControlsBigEnoughAndWhole(run, shape);
  }
  {
    SCOPED_TRACE("no overlaps between the counters, the window and the bottom buttons");
    ExpectNoOverlaps(run);
  }
  {
    SCOPED_TRACE("the whole plot in view");
    ExpectTheWholePlotInView(run, shape);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PhoneShapes,
                         ::testing::Values(Shape{2400, 1080}, Shape{1280, 720}, Shape{1024, 768},
                                           Shape{1080, 2400}, Shape{720, 1280}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace farm::play
