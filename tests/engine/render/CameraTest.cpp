// Screen ↔ plot conversion of the orthographic camera.
#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {
namespace {

class CameraConversion : public ::testing::Test {
 protected:
  CameraConversion() {
    SceneObject& eye = scene.CreateObject("Main Camera");
    eye.transform().SetPosition({4, -2, -10});
    camera = &eye.AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->SetScreenSize({1280, 720});
  }
  Scene scene;
  Camera* camera = nullptr;
};

TEST_F(CameraConversion, ScreenCentreIsTheCameraAndYPointsUpOnThePlot) {
  struct Case {
    Vec2 screen;
    Vec2 plot;
  };
  // 720 pixels show 10 units: 72 pixels per unit.
  const Case cases[] = {
      {{640, 360}, {4, -2}},  // centre
      {{640, 0}, {4, 3}},     // top edge: orthographic size above the centre
      {{640, 720}, {4, -7}},  // bottom edge
      {{712, 288}, {5, -1}},  // right and up
      {{0, 360}, {4 - 640.0f / 72, -2}},
  };
  for (const Case& c : cases) {
    const Vec2 plot = camera->ScreenToWorld(c.screen);
    EXPECT_NEAR(plot.x, c.plot.x, 1e-4) << c.screen.x << "," << c.screen.y;
    EXPECT_NEAR(plot.y, c.plot.y, 1e-4) << c.screen.x << "," << c.screen.y;
    const Vec3 screen = camera->WorldToScreen({c.plot.x, c.plot.y, 3});
    EXPECT_NEAR(screen.x, c.screen.x, 1e-3);
    EXPECT_NEAR(screen.y, c.screen.y, 1e-3);
    EXPECT_FLOAT_EQ(screen.z, 13);  // depth in front of the camera
  }
}

TEST_F(CameraConversion, RoundTripsAndFollowsSizeAndScreenChanges) {
  for (float size : {1.0f, 5.0f, 12.5f}) {
    camera->orthographicSize = size;
    for (Vec2 screen : {Vec2{0, 0}, Vec2{1279, 719}, Vec2{333.5f, 101.25f}}) {
      const Vec2 plot = camera->ScreenToWorld(screen);
      const Vec3 back = camera->WorldToScreen({plot.x, plot.y, 0});
      EXPECT_NEAR(back.x, screen.x, 1e-3);
      EXPECT_NEAR(back.y, screen.y, 1e-3);
    }
    EXPECT_FLOAT_EQ(camera->UnitsPerPixel(), 2 * size / 720);
  }
  // The view's height in units stays twice the orthographic size on any screen.
  camera->orthographicSize = 5;
  camera->SetScreenSize({400, 300});
  EXPECT_NEAR(camera->ScreenToWorld({200, 0}).y - camera->ScreenToWorld({200, 300}).y, 10, 1e-4);
}

TEST_F(CameraConversion, MainCameraIsTheFirstActiveSwitchedOnOne) {
  SceneObject& second = scene.CreateObject("Second");
  Camera& other = second.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(scene), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(scene), &other);
  second.SetActive(false);
  EXPECT_EQ(Camera::Main(scene), nullptr);
}

// The main camera comes from the scene's list of cameras, which must follow cameras as they
// come, go and change places in scene order.
TEST_F(CameraConversion, MainCameraFollowsCamerasReplacedMovedAndDestroyed) {
  SceneObject& rig = scene.CreateObject("Rig");
  Camera& later = rig.CreateChild("Eye").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(scene), camera);
  // Moved under an object that comes first in scene order, the later camera comes first.
  camera->object().SetParent(&rig);
  EXPECT_EQ(Camera::Main(scene), &later) << "Rig/Eye now precedes Rig/Main Camera";
  camera->object().SetParent(nullptr);
  EXPECT_EQ(Camera::Main(scene), &later) << "the root Rig precedes the root Main Camera";
  // Destroyed: gone once the frame ends.
  scene.Destroy(rig);
  scene.RunFrame(0.1f);
  EXPECT_EQ(Camera::Main(scene), camera);
  // Replaced: a copy made, the old one removed.
  Camera& copy = *scene.Copy(camera->object()).GetComponent<Camera>();
  camera->object().RemoveComponent(*camera);
  EXPECT_EQ(Camera::Main(scene), &copy) << "a removed camera no longer counts";
  scene.RunFrame(0.1f);
  EXPECT_EQ(Camera::Main(scene), &copy);
}

}  // namespace
}  // namespace engine
