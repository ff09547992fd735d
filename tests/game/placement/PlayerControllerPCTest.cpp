// The camera controller: what counts as a pan, the rectangle, the glide, presses on the
// interface and the camera-control switch, all played through the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "game/core/EventsManager.hpp"
#include "game/placement/PlayerControllerPC.hpp"
#include "tests/game/support/EventRecorder.hpp"
#include "tests/game/support/PlotScene.hpp"

namespace farm {
namespace {

TEST(PlayerControllerPC, RegistersItselfAndStartsWithTheTableDefaults) {
  PlotScene plot;
  EXPECT_EQ(PlayerControllerPC::pc.get(), plot.controller);
  EXPECT_EQ(plot.controller->cam(), plot.camera);
  EXPECT_TRUE(plot.controller->CanControl());
  EXPECT_FALSE(plot.controller->Moving());
  EXPECT_FLOAT_EQ(plot.controller->MaxTriggeredMove, 0.5f);
  EXPECT_FLOAT_EQ(plot.controller->minPosX, -10);
  EXPECT_FLOAT_EQ(plot.controller->maxPosY, 10);
  EXPECT_FLOAT_EQ(plot.controller->speed, 5);
}

struct ThresholdCase {
  engine::Vec2 drag;
  bool pans;
};
void PrintTo(const ThresholdCase& c, std::ostream* os) {
  *os << "drag (" << c.drag.x << ", " << c.drag.y << ")";
}

class PanThreshold : public ::testing::TestWithParam<ThresholdCase> {};

// The measure is |dx + dy|, strictly above 0.5: a diagonal along x = -y never pans, however far.
TEST_P(PanThreshold, CountsTheSumOfBothAxes) {
  const ThresholdCase c = GetParam();
  PlotScene plot;
  EventRecorder moved(EventsManager::onCameraMove);

  plot.Press({0, 0});
  plot.DragBy(c.drag);
  EXPECT_EQ(plot.controller->Moving(), c.pans);
  // Going on with the same drag raises nothing more.
  plot.Frames(5);
  plot.DragBy(c.drag * 1.5f);
  EXPECT_EQ(moved.count(), c.pans ? 1u : 0u);
  EXPECT_EQ(plot.controller->Moving(), c.pans);

  plot.Release();
  EXPECT_FALSE(plot.controller->Moving());
  EXPECT_EQ(moved.count(), c.pans ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Drags, PanThreshold,
                         ::testing::Values(ThresholdCase{{0.3f, 0.3f}, true},
                                           ThresholdCase{{1, -1}, false},
                                           ThresholdCase{{-0.3f, -0.3f}, true},
                                           ThresholdCase{{0.2f, 0.2f}, false}));

TEST(PlayerControllerPC, EveryPanRaisesItsOwnEvent) {
  PlotScene plot;
  EventRecorder moved(EventsManager::onCameraMove);
  for (int pan = 0; pan < 3; ++pan) {
    plot.Press({0, 0});
    plot.DragBy({1, 0});
    plot.DragBy({2, 0});
    plot.Release();
  }
  EXPECT_EQ(moved.count(), 3u);
}

TEST(PlayerControllerPC, ADiagonalThatDoesNotPanStillMovesTheCamera) {
  PlotScene plot;
  plot.Press({0, 0});
  plot.DragBy({1, -1}, 0.25f);
  // The plot follows the finger: the camera goes the other way.
  EXPECT_NEAR(plot.CameraPosition().x, -1, 1e-4);
  EXPECT_NEAR(plot.CameraPosition().y, 1, 1e-4);
  EXPECT_FALSE(plot.controller->Moving());
}

TEST(PlayerControllerPC, KeepsTheGrabbedPlotPointUnderTheFinger) {
  PlotScene plot;
  plot.Press({1, 1});
  plot.DragBy({2, 1});
  plot.Frames(200);
  // The press point of the plot is under the finger again once the camera has caught up.
  EXPECT_NEAR(plot.PointerWorld().x, 1, 1e-3);
  EXPECT_NEAR(plot.PointerWorld().y, 1, 1e-3);
  EXPECT_NEAR(plot.CameraPosition().x, -2, 1e-3);
  EXPECT_NEAR(plot.CameraPosition().y, -1, 1e-3);
}

TEST(PlayerControllerPC, TheTargetStaysInsideTheRectangle) {
  PlotScene plot;
  plot.Press({0, 0});
  // Far to the left and up: the camera goes right and down, to the corner and no further.
  plot.DragBy({-30, 30}, 0.25f);
  EXPECT_FLOAT_EQ(plot.CameraPosition().x, 10);
  EXPECT_FLOAT_EQ(plot.CameraPosition().y, -10);
  plot.DragBy({-60, 60}, 0.25f);
  plot.Frames(3, 0.25f);
  EXPECT_FLOAT_EQ(plot.CameraPosition().x, 10);
  EXPECT_FLOAT_EQ(plot.CameraPosition().y, -10);
  EXPECT_FLOAT_EQ(plot.CameraPosition().z, 0);
}

struct GlideCase {
  float frame;
  float covered;  // share of the way to the target covered in that frame
};
void PrintTo(const GlideCase& c, std::ostream* os) {
  *os << "frame " << c.frame << " s";
}

class Glide : public ::testing::TestWithParam<GlideCase> {};

// The factor is speed x frame time, clamped to 1: a long frame never overshoots the target.
TEST_P(Glide, CoversSpeedTimesFrameTimeOfTheWay) {
  const GlideCase c = GetParam();
  PlotScene plot;
  plot.Press({0, 0});
  plot.DragBy({-2, 0}, c.frame);
  EXPECT_NEAR(plot.CameraPosition().x, 2 * c.covered, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Frames, Glide,
                         ::testing::Values(GlideCase{0.02f, 0.1f}, GlideCase{0.1f, 0.5f},
                                           GlideCase{0.2f, 1.0f}, GlideCase{0.25f, 1.0f}));

// Once the finger is up the glide ends on its target and the camera stays still: near zero a
// float has room for a creep by ever smaller fractions that would move it every frame for
// many seconds. Here the finger pans away and back, so the camera glides home to 0.
TEST(PlayerControllerPC, TheGlideComesToRestOnItsTarget) {
  PlotScene plot;
  const engine::Vec3 home = plot.CameraPosition();
  plot.Press({0, 0});
  plot.DragBy({-2, -1.5f});
  plot.DragBy({0, 0});
  plot.Release();
  EXPECT_GT(std::fabs(plot.CameraPosition().x - home.x), 0.1f);
  plot.Frames(180);
  const engine::Vec3 rest = plot.CameraPosition();
  EXPECT_NEAR(rest.x, home.x, 1e-4);
  EXPECT_NEAR(rest.y, home.y, 1e-4);
  plot.Frames(10);
  EXPECT_EQ(plot.CameraPosition(), rest);
}

TEST(PlayerControllerPC, DragsDoNothingWhileControlIsOff) {
  PlotScene plot;
  EventRecorder moved(EventsManager::onCameraMove);
  plot.controller->ChangeCanControl(false);
  plot.Press({0, 0});
  plot.DragBy({3, 3}, 0.25f);
  plot.DragBy({-3, 5}, 0.25f);
  EXPECT_TRUE(moved.empty());
  EXPECT_FALSE(plot.controller->Moving());
  EXPECT_FLOAT_EQ(plot.CameraPosition().x, 0);
  EXPECT_FLOAT_EQ(plot.CameraPosition().y, 0);

  // Switched on again in the same press: the armed pan goes on.
  plot.controller->ChangeCanControl(true);
  plot.DragBy({3, 3}, 0.25f);
  EXPECT_EQ(moved.count(), 1u);
  EXPECT_NEAR(plot.CameraPosition().x, -3, 1e-4);
}

}  // namespace
}  // namespace farm
