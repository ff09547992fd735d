// The view of the plot: the first view holds the whole plot on every phone shape, two fingers
// and the wheel zoom about the point between the fingers (or under the pointer) within bounds,
// a second finger never pans, the pan rectangle keeps at least half of the plot on screen, and
// the zoom is kept in the preferences.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

#include "engine/platform/Preferences.hpp"
#include "game/placement/CameraView.hpp"
#include "tests/engine/platform/TempDirectory.hpp"
#include "tests/game/support/EventRecorder.hpp"
#include "tests/game/support/PlotScene.hpp"

namespace farm {
namespace {

// The game's plot: a 10 x 10 diamond of tiles two units wide and one high.
const std::vector<engine::Vec2> kDiamond = {{0, -0.5f}, {10, 4.5f}, {0, 9.5f}, {-10, 4.5f}};
const PlotBox kPlotBox{-10, -0.5f, 10, 9.5f};

struct ViewCase {
  const char* name;
  engine::Vec2 screen;
  float top, bottom, side;
  float orthographicSize;
  engine::Vec2 centre;
};
void PrintTo(const ViewCase& c, std::ostream* os) {
  *os << c.name;
}

class WholePlotView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(WholePlotView, HoldsThePlotInTheFreeBand) {
  const ViewCase& c = GetParam();
  const FitView fit = FitWholePlot(kPlotBox, {c.screen, c.top, c.bottom, c.side});
  EXPECT_NEAR(fit.orthographicSize, c.orthographicSize, 1e-3f);
  EXPECT_NEAR(fit.centre.x, c.centre.x, 1e-3f);
  EXPECT_NEAR(fit.centre.y, c.centre.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WholePlotView,
    ::testing::Values(
        // The width decides: 64 px a unit, the view 11.25 units high.
        ViewCase{"sixteenByNine", {1280, 720}, 0, 0, 0, 5.625f, {0, 4.5f}},
        // The width decides: 51.2 px a unit.
        ViewCase{"fourByThree", {1024, 768}, 0, 0, 0, 7.5f, {0, 4.5f}},
        // The height decides: 108 px a unit.
        ViewCase{"wideLandscape", {2400, 1080}, 0, 0, 0, 5, {0, 4.5f}},
        // Upright the width decides: 54 px a unit, the view 2400 px = 44.4 units high.
        ViewCase{"upright", {1080, 2400}, 0, 0, 0, 2400.0f / 54 / 2, {0, 4.5f}},
        // Bands of 100 px above and 20 below: 60 px a unit, the view looks 40 px higher.
        ViewCase{"withBands", {1280, 720}, 100, 20, 0, 6, {0, 4.5f + 40.0f / 60}},
        // Sides of 40 px: 60 px a unit.
        ViewCase{"withSides", {1280, 720}, 0, 0, 40, 6, {0, 4.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraView, TheNearestViewShowsThreeTilesAcrossTheShorterSide) {
  // Sideways the height: three tiles one unit high. Upright the width: three tiles two units
  // wide across 720 px of 1280.
  EXPECT_FLOAT_EQ(NearestOrthographicSize({2400, 1080}, {2, 1}), 1.5f);
  EXPECT_FLOAT_EQ(NearestOrthographicSize({720, 1280}, {2, 1}), 3.0f * 1280 / 720);
}

TEST(CameraView, PanBoundsKeepHalfOfThePlotOnScreenOrTheViewOverThePlot) {
  // The whole plot in a 20.5 x 11.5 view: the centre may stray by half the view, so that
  // half of the plot's width and height stays on screen.
  const PlotBox far = PanBounds(kPlotBox, 5.75f, {1280, 720});
  EXPECT_NEAR(far.maxX, 5.75f * 1280 / 720, 1e-3f);
  EXPECT_NEAR(far.maxY, 4.5f + 5.75f, 1e-3f);
  // A view less than half as long as the plot stays over it.
  const PlotBox near = PanBounds(kPlotBox, 1.5f, {1280, 720});
  EXPECT_NEAR(near.minX, -10 + 1.5f * 1280 / 720, 1e-3f);
  EXPECT_NEAR(near.maxY, 9.5f - 1.5f, 1e-3f);
}

// The game's plot under a camera with its zoom, on a screen of a given size, with a
// preferences file in a folder of its own.
class Zoom : public ::testing::Test {
 protected:
  using Change = std::function<void(PlotScene&)>;
  // `change` (when given) is made before the first frame.
  std::unique_ptr<PlotScene> Start(engine::Vec2 screen = {1280, 720}, const Change& change = {}) {
    auto plot = std::make_unique<PlotScene>([this, screen, &change](PlotScene& p) {
      p.scene.AddService(std::make_unique<engine::Preferences>(temp_.Path()));
      engine::SceneObject& terrain = p.scene.CreateObject("Terrain");
      auto& outline = terrain.AddComponent<engine::Collider>();
      outline.shape = engine::Collider::Shape::Polygon;
      outline.points = kDiamond;
      p.controller->plot = &outline;
      p.camera->SetScreenSize(screen);
      if (change) change(p);
    });
    return plot;
  }
  static engine::Vec2 Under(const PlotScene& plot, engine::Vec2 screen) {
    return plot.camera->ScreenToWorld(screen);
  }
  int KeptZoom() {
    return engine::Preferences(temp_.Path()).GetInt(PlayerControllerPC::kZoomKey, -1);
  }

  engine::TempDirectory temp_;
};

TEST_F(Zoom, TheFirstViewHoldsTheWholePlotOnEveryPhoneShape) {
  for (const engine::Vec2 screen :
       {engine::Vec2{2400, 1080}, engine::Vec2{1280, 720}, engine::Vec2{1024, 768},
        engine::Vec2{1080, 2400}, engine::Vec2{720, 1280}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    auto plot = Start(screen);
    EXPECT_FLOAT_EQ(plot->controller->zoom(), 1);
    for (const engine::Vec2 corner : kDiamond) {
      const engine::Vec2 at = plot->ScreenOf(corner);
      EXPECT_GE(at.x, -0.5f);
      EXPECT_LE(at.x, screen.x + 0.5f);
      EXPECT_GE(at.y, -0.5f);
      EXPECT_LE(at.y, screen.y + 0.5f);
    }
  }
}

// Spreading two fingers zooms in about the point between them, which stays under them; the
// first finger pans no more, also after the second has lifted.
TEST_F(Zoom, APinchZoomsAboutTheFingersCentreAndNeverPans) {
  auto plot = Start();
  const engine::Vec2 centre{800, 300};
  const engine::Vec2 grabbed = Under(*plot, centre);
  EventRecorder moved(EventsManager::onCameraMove);
  plot->PressScreen({700, 300});
  plot->TwoFingers({700, 300}, {900, 300});
  EXPECT_EQ(moved.count(), 1u);
  plot->TwoFingers({650, 300}, {950, 300});
  plot->TwoFingers({600, 300}, {1000, 300});
  EXPECT_NEAR(plot->controller->zoom(), 2, 1e-3f);
  EXPECT_NEAR(Under(*plot, centre).x, grabbed.x, 1e-3f);
  EXPECT_NEAR(Under(*plot, centre).y, grabbed.y, 1e-3f);
  EXPECT_EQ(KeptZoom(), -1);  // kept once the pinch is over

  plot->LiftSecond();
  EXPECT_EQ(KeptZoom(), 2000);
  const engine::Vec3 before = plot->CameraPosition();
  plot->DragTo({-5, 2});
  plot->Frames(30);
  EXPECT_NEAR(plot->CameraPosition().x, before.x, 1e-4f);
  EXPECT_NEAR(plot->CameraPosition().y, before.y, 1e-4f);
  plot->Release();
  EXPECT_EQ(moved.count(), 1u);
}

TEST_F(Zoom, TheZoomStaysBetweenTheWholePlotAndThreeTiles) {
  auto plot = Start();
  const float whole = plot->camera->orthographicSize;
  plot->PressScreen({630, 360});
  plot->TwoFingers({630, 360}, {650, 360});
  plot->TwoFingers({100, 360}, {1200, 360});
  EXPECT_FLOAT_EQ(plot->controller->zoom(), plot->controller->maxZoom());
  EXPECT_NEAR(plot->camera->orthographicSize, 1.5f, 1e-3f);
  plot->TwoFingers({635, 360}, {645, 360});
  EXPECT_FLOAT_EQ(plot->controller->zoom(), 1);
  EXPECT_NEAR(plot->camera->orthographicSize, whole, 1e-3f);
  plot->Release();
}

TEST_F(Zoom, TheWheelZoomsAboutThePointer) {
  auto plot = Start();
  const engine::Vec2 at{300, 500};
  const engine::Vec2 grabbed = Under(*plot, at);
  plot->Wheel(at, 1);
  EXPECT_NEAR(plot->controller->zoom(), plot->controller->wheelFactor, 1e-4f);
  EXPECT_NEAR(Under(*plot, at).x, grabbed.x, 1e-3f);
  EXPECT_NEAR(Under(*plot, at).y, grabbed.y, 1e-3f);
  plot->Wheel(at, -3);
  EXPECT_FLOAT_EQ(plot->controller->zoom(), 1);
}

// However far the player drags, at least half of the plot stays on screen at the whole view,
// and a near view stays over the plot.
TEST_F(Zoom, PanningKeepsThePlotOnScreen) {
  auto plot = Start();
  for (const bool near : {false, true}) {
    SCOPED_TRACE(near ? "near" : "whole plot");
    if (near) plot->Wheel({640, 360}, 20);
    for (const engine::Vec2 drag :
         {engine::Vec2{60, 0}, engine::Vec2{-60, 0}, engine::Vec2{0, 60}, engine::Vec2{0, -60}}) {
      plot->Press(plot->PointerWorld());
      plot->DragBy(drag);
      plot->Frames(200);
      plot->Release();
      const engine::Vec2 lo = Under(*plot, {0, 720});
      const engine::Vec2 hi = Under(*plot, {1280, 0});
      const float shown_x = std::min(hi.x, kPlotBox.maxX) - std::max(lo.x, kPlotBox.minX);
      const float shown_y = std::min(hi.y, kPlotBox.maxY) - std::max(lo.y, kPlotBox.minY);
      if (near) {
        EXPECT_NEAR(shown_x, hi.x - lo.x, 1e-2f);
        EXPECT_NEAR(shown_y, hi.y - lo.y, 1e-2f);
      } else {
        EXPECT_GE(shown_x, kPlotBox.width() / 2 - 1e-2f);
        EXPECT_GE(shown_y, kPlotBox.height() / 2 - 1e-2f);
      }
    }
  }
}

TEST_F(Zoom, TheZoomIsKeptAcrossStartsUntilItIsReset) {
  {
    auto plot = Start();
    plot->Wheel({640, 360}, 2);
    EXPECT_EQ(KeptZoom(), static_cast<int>(std::lround(plot->controller->zoom() * 1000)));
  }
  auto again = Start();
  const float kept = static_cast<float>(KeptZoom()) / 1000;
  EXPECT_NEAR(again->controller->zoom(), kept, 1e-3f);
  EXPECT_GT(again->controller->zoom(), 1.2f);
  again->controller->ResetZoom();
  EXPECT_FLOAT_EQ(again->controller->zoom(), 1);
  EXPECT_EQ(KeptZoom(), 1000);
  EXPECT_NEAR(again->CameraPosition().x, 0, 1e-4f);
  EXPECT_NEAR(again->CameraPosition().y, 4.5f, 1e-4f);
}

// The zoom is applied again only when what it is worked out from changes: after each such
// change in play the view is the one a game started with it would have.
TEST_F(Zoom, TheViewFollowsEveryChangeItDependsOn) {
  const auto outline = [](PlotScene& p) -> engine::Collider& { return *p.controller->plot; };
  struct Case {
    const char* what;
    Change change;
    // The change a game starts with too (the camera's own size is the zoom's to set).
    bool at_start = true;
  };
  const Case cases[] = {
      {"screen turned upright",
       [](PlotScene& p) {
         p.camera->SetScreenSize({720, 1280});
       }},
      {"plot grown",
       [&](PlotScene& p) {
         outline(p).transform().SetLocalScale({1.5f, 1.5f, 1});
       }},
      {"plot moved",
       [&](PlotScene& p) {
         outline(p).transform().SetPosition({3, 2, 0});
       }},
      {"outline edited",
       [&](PlotScene& p) {
         for (engine::Vec2& corner : outline(p).points) corner = {corner.x * 2, corner.y};
       }},
      {"band above widened", [](PlotScene& p) { p.controller->keepClearTop = 200; }},
      {"camera's size set elsewhere", [](PlotScene& p) { p.camera->orthographicSize = 2; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto expected = Start({1280, 720}, c.at_start ? c.change : Change{});
    const float size = expected->camera->orthographicSize;
    const PlotBox bounds = expected->controller->panBounds();
    expected.reset();

    auto plot = Start();
    plot->Frames(3);
    c.change(*plot);
    plot->Frame();
    EXPECT_FLOAT_EQ(plot->camera->orthographicSize, size);
    const PlotBox now = plot->controller->panBounds();
    EXPECT_FLOAT_EQ(now.minX, bounds.minX);
    EXPECT_FLOAT_EQ(now.maxX, bounds.maxX);
    EXPECT_FLOAT_EQ(now.minY, bounds.minY);
    EXPECT_FLOAT_EQ(now.maxY, bounds.maxY);
  }
}

}  // namespace
}  // namespace farm
