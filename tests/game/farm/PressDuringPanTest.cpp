// Presses on a placed object played through the real input path: the pointer service fed each
// frame, the interface event system delivering the object's pointer hooks, the camera
// controller deciding whether the finger pans. A press that turns into a pan raises no release.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collider.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/farm/Building.hpp"
#include "tests/game/support/EventRecorder.hpp"
#include "tests/game/support/PlotScene.hpp"

namespace farm {
namespace {

class PressDuringPanTest : public ::testing::Test {
 protected:
  PressDuringPanTest()
      : plot([this](PlotScene& p) {
          engine::SceneObject& object = p.scene.CreateObject("Mill");
          object.transform().SetPosition({kMill.x, kMill.y, 0});
          object.AddComponent<engine::SpriteRenderer>();
          object.AddComponent<engine::Collider>();
          mill = &object.AddComponent<Building>();
        }) {}

  static constexpr engine::Vec2 kMill{1, 1};

  std::vector<Buildable*> Downs() const { return down.Values<0>(); }
  std::vector<Buildable*> Ups() const { return up.Values<0>(); }

  Building* mill = nullptr;
  PlotScene plot;
  EventRecorder<BuildableMouseDown> down{EventsManager::onBuildableMouseDown};
  EventRecorder<BuildableSelected> up{EventsManager::onBuildableMouseUp};
};

TEST_F(PressDuringPanTest, ATapOnTheObjectRaisesItsPressAndRelease) {
  plot.Press(kMill);
  plot.Frames(3);
  plot.Release();
  EXPECT_EQ(Downs(), std::vector<Buildable*>{mill});
  EXPECT_EQ(Ups(), std::vector<Buildable*>{mill});
  EXPECT_FALSE(plot.controller->Moving());
}

TEST_F(PressDuringPanTest, APressThatPansRaisesNoReleaseAndTheNextTapCountsAgain) {
  plot.Press(kMill);
  EXPECT_EQ(Downs(), std::vector<Buildable*>{mill});  // not yet a pan when the finger lands
  plot.DragBy({0.4f, 0});                             // within the threshold: no pan yet
  ASSERT_FALSE(plot.controller->Moving());
  plot.DragBy({1.5f, 0});
  ASSERT_TRUE(plot.controller->Moving());
  plot.Frames(5);
  plot.Release();
  EXPECT_TRUE(Ups().empty());
  EXPECT_EQ(Downs().size(), 1u);

  // The pan ended with the release: the next tap on the object is a tap again.
  plot.Frames(20);
  plot.Press(kMill);  // where the mill now shows on the screen
  plot.Release();
  EXPECT_EQ(Downs().size(), 2u);
  EXPECT_EQ(Ups(), std::vector<Buildable*>{mill});
}

TEST_F(PressDuringPanTest, APanStartedBesideTheObjectRaisesNothingOverIt) {
  plot.Press({-3, -3});
  plot.DragTo({-1, -1});
  ASSERT_TRUE(plot.controller->Moving());
  // The finger passes over the object and lets go on it.
  for (int frame = 0; frame < 5; ++frame) plot.DragTo(kMill);
  plot.Release();
  EXPECT_TRUE(Downs().empty());
  EXPECT_TRUE(Ups().empty());
}

}  // namespace
}  // namespace farm
