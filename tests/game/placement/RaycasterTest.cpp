// Pointer picking and presses on the interface: widgets come first, a press on one never pans,
// and a pan already running goes on over a widget.
#include <gtest/gtest.h>

#include "engine/physics/Collider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/EventsManager.hpp"
#include "game/placement/Raycaster.hpp"
#include "tests/game/support/EventRecorder.hpp"
#include "tests/game/support/PlotScene.hpp"

namespace farm {
namespace {

// A plot with a 200 x 100 button in the middle of the screen and a crate on the plot origin
// behind it, and a barrel at (4, 0) in the open.
struct InterfaceScene {
  InterfaceScene()
      : plot([this](PlotScene& p) {
          engine::SceneObject& canvas = p.scene.CreateObject("Canvas");
          canvas.AddComponent<engine::Canvas>();
          engine::SceneObject& shop = p.scene.CreateObject("ShopB", &canvas);
          engine::RectTransform rt;
          rt.sizeDelta = {200, 100};
          shop.Attach(rt.Clone());
          shop.AddComponent<engine::Image>();
          button = &shop.AddComponent<engine::Button>();

          crate = &p.scene.CreateObject("Crate");
          crate->AddComponent<engine::Collider>();
          barrel = &p.scene.CreateObject("Barrel");
          barrel->transform().SetPosition({4, 0, 0});
          barrel->AddComponent<engine::Collider>();
        }) {}

  engine::Button* button = nullptr;
  engine::SceneObject* crate = nullptr;
  engine::SceneObject* barrel = nullptr;
  PlotScene plot;
};

TEST(Raycaster, ReportsWidgetsBeforeTheSceneObjectsBehindThem) {
  InterfaceScene s;
  const engine::Vec2 centre = s.plot.ScreenOf({0, 0});
  EXPECT_EQ(Raycaster::GetObjectFromRay(s.plot.scene, centre), &s.button->object());
  EXPECT_TRUE(Raycaster::FirstHitIsWidget());
  EXPECT_EQ(Raycaster::pointerData.position, centre);

  const auto hits = Raycaster::GetRaycastResults(s.plot.scene, centre);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_TRUE(hits[0].isWidget);
  EXPECT_EQ(hits[1].object, s.crate);
  EXPECT_FALSE(hits[1].isWidget);
  ASSERT_EQ(Raycaster::resultsData.size(), 2u);

  // Each query replaces the last one's record and hits.
  const engine::Vec2 open = s.plot.ScreenOf({4, 0});
  EXPECT_EQ(Raycaster::GetObjectFromRay(s.plot.scene, open), s.barrel);
  EXPECT_FALSE(Raycaster::FirstHitIsWidget());
  EXPECT_EQ(Raycaster::resultsData.size(), 1u);
  EXPECT_EQ(Raycaster::GetObjectFromRay(s.plot.scene, s.plot.ScreenOf({2, 3})), nullptr);
  EXPECT_TRUE(Raycaster::resultsData.empty());
}

TEST(Raycaster, ThePhysicsQueryIgnoresTheInterface) {
  InterfaceScene s;
  s.plot.Press({0.2f, 0.2f});
  EXPECT_EQ(Raycaster::GetObjectFromRay2D(s.plot.scene), s.crate);
  s.plot.DragTo({4.3f, 0.1f});
  EXPECT_EQ(Raycaster::GetObjectFromRay2D(s.plot.scene), s.barrel);
  s.plot.DragTo({2, 2});
  EXPECT_EQ(Raycaster::GetObjectFromRay2D(s.plot.scene), nullptr);
}

TEST(PlayerControllerPCOnTheInterface, APressOnAButtonNeverPans) {
  InterfaceScene s;
  EventRecorder moved(EventsManager::onCameraMove);
  s.plot.Press({0, 0});
  s.plot.DragBy({3, 3}, 0.25f);
  s.plot.DragBy({-6, 1}, 0.25f);
  s.plot.Release();
  EXPECT_TRUE(moved.empty());
  EXPECT_FLOAT_EQ(s.plot.CameraPosition().x, 0);
  EXPECT_FLOAT_EQ(s.plot.CameraPosition().y, 0);
}

TEST(PlayerControllerPCOnTheInterface, APressOnAPlotObjectPans) {
  InterfaceScene s;
  EventRecorder moved(EventsManager::onCameraMove);
  s.plot.Press({4, 0});
  s.plot.DragBy({1, 0}, 0.25f);
  EXPECT_EQ(moved.count(), 1u);
  EXPECT_NEAR(s.plot.CameraPosition().x, -1, 1e-4);
}

TEST(PlayerControllerPCOnTheInterface, APanGoesOnOverAButton) {
  InterfaceScene s;
  EventRecorder moved(EventsManager::onCameraMove);
  s.plot.Press({3, 2});
  // The finger passes over the button in the middle of the screen.
  s.plot.DragBy({-3, -2}, 0.25f);
  EXPECT_TRUE(s.plot.controller->Moving());
  EXPECT_NEAR(s.plot.CameraPosition().x, 3, 1e-4);
  EXPECT_NEAR(s.plot.CameraPosition().y, 2, 1e-4);
  EXPECT_EQ(moved.count(), 1u);
}

}  // namespace
}  // namespace farm
