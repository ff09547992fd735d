// Where a script's target lies: a widget's centre is that of its rectangle as the interface
// lays it out (anchors, canvas scale, the object's scale); a scene object's is its position
// through the camera.
#include <gtest/gtest.h>

#include "app/TargetPoint.hpp"
#include "engine/render/Camera.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace farm::app {
namespace {

using engine::testing::AddElement;

TEST(TargetPoint, WidgetCentreIsItsLaidOutRectangleCentre) {
  engine::Scene scene;
  engine::Canvas& canvas = scene.CreateObject("Canvas").AddComponent<engine::Canvas>();
  canvas.SetScreenSize({640, 360});  // half the 1280 x 720 reference
  // A bar stretched along the bottom edge, pivot at its top left: 60 reference pixels high.
  engine::RectTransform& bar =
      AddElement(canvas.object(), "Bar", {0, 1}, {1, 1}, {0, 0}, {0, -60}, {0, 60});
  // A button in the bar's right half, pivot at its bottom right corner.
  engine::RectTransform& button =
      AddElement(bar.object(), "BuyB", {1, 0}, {1, 1}, {1, 1}, {-20, 0}, {200, 0});

  const TargetPoint at_bar = FindTargetPoint(scene, "Bar");
  ASSERT_TRUE(at_bar.point) << at_bar.error;
  EXPECT_NEAR(at_bar.point->x, 320, 1e-3);
  EXPECT_NEAR(at_bar.point->y, 345, 1e-3);

  const TargetPoint at_button = FindTargetPoint(scene, "Canvas/Bar/BuyB");
  ASSERT_TRUE(at_button.point) << at_button.error;
  EXPECT_NEAR(at_button.point->x, 640 - 10 - 50, 1e-3);
  EXPECT_NEAR(at_button.point->y, 345, 1e-3);

  // Scaling the button from its pivot (a window opening) moves the centre with the rectangle.
  button.transform().SetLocalScale({0.5f, 0.5f, 1});
  const TargetPoint scaled = FindTargetPoint(scene, "BuyB");
  ASSERT_TRUE(scaled.point);
  EXPECT_NEAR(scaled.point->x, 640 - 10 - 25, 1e-3);
  EXPECT_NEAR(scaled.point->y, 360 - 7.5f, 1e-3);
}

TEST(TargetPoint, WidgetsOfEveryCanvasAreReachedByNameOrPathEnd) {
  engine::Scene scene;
  engine::Canvas& plot_ui = scene.CreateObject("Canvas").AddComponent<engine::Canvas>();
  AddElement(plot_ui.object(), "Text", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 40});
  engine::Canvas& hud = scene.CreateObject("HudCanvas").AddComponent<engine::Canvas>();
  hud.sortingOrder = 1;
  engine::RectTransform& slot =
      AddElement(hud.object(), "Notice1", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 84}, {520, 48});
  AddElement(slot.object(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});

  const TargetPoint by_name = FindTargetPoint(scene, "Notice1");
  ASSERT_TRUE(by_name.point) << by_name.error;
  EXPECT_NEAR(by_name.point->x, 640, 1e-3);
  EXPECT_NEAR(by_name.point->y, 108, 1e-3);
  // A name both canvases use: the path end tells them apart.
  const TargetPoint by_path = FindTargetPoint(scene, "Notice1/Text");
  ASSERT_TRUE(by_path.point) << by_path.error;
  EXPECT_NEAR(by_path.point->y, 108, 1e-3);
  const TargetPoint first = FindTargetPoint(scene, "Text");
  ASSERT_TRUE(first.point);
  EXPECT_NEAR(first.point->y, 30, 1e-3);
}

TEST(TargetPoint, SceneObjectThroughTheCameraOrAClearError) {
  engine::Scene scene;
  engine::SceneObject& crop = scene.CreateObject("Crop");
  crop.transform().SetPosition({2, 1, 0});
  const TargetPoint no_camera = FindTargetPoint(scene, "Crop");
  EXPECT_FALSE(no_camera.point);
  EXPECT_NE(no_camera.error.find("no active camera"), std::string::npos) << no_camera.error;

  engine::Camera& camera = scene.CreateObject("Camera").AddComponent<engine::Camera>();
  camera.SetScreenSize({1280, 720});
  const TargetPoint at = FindTargetPoint(scene, "Crop");
  ASSERT_TRUE(at.point) << at.error;
  const engine::Vec2 expected = camera.WorldToScreen({2, 1, 0}).xy();
  EXPECT_NEAR(at.point->x, expected.x, 1e-3);
  EXPECT_NEAR(at.point->y, expected.y, 1e-3);
  EXPECT_GT(at.point->x, 640);  // right of the centre the camera looks at

  const TargetPoint missing = FindTargetPoint(scene, "Barn");
  EXPECT_FALSE(missing.point);
  EXPECT_EQ(missing.error, "no active scene object named \"Barn\"");
}

}  // namespace
}  // namespace farm::app
