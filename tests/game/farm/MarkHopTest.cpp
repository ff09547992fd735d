// A ready mark's bounce: two small hops as it shows, back to where it stands, asleep until the
// next row of hops a few seconds later; nothing hops in a run that skips its animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/ui/AnimationSwitch.hpp"
#include "game/farm/MarkHop.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"

namespace farm {
namespace {

class MarkHopTest : public FarmSceneFixture {
 protected:
  MarkHop& Mark() {
    engine::SceneObject& mark = scene.CreateObject("ReadyMark");
    mark.transform().SetLocalPosition(kRest);
    return mark.AddComponent<MarkHop>();
  }
  // The highest the mark got over `seconds`, in plot units above where it stands.
  float HighestOver(const MarkHop& hop, float seconds) {
    float highest = 0;
    for (float t = 0; t < seconds; t += kFrame) {
      RunFrames(1);
      highest = std::max(highest, hop.transform().localPosition().y - kRest.y);
    }
    return highest;
  }
  static constexpr engine::Vec3 kRest{0, 1.2f, 0};
};

TEST_F(MarkHopTest, ItHopsAsItShowsThenRestsAsleepUntilItsNextHops) {
  MarkHop& hop = Mark();
  const float row = static_cast<float>(hop.hops) * hop.hopTime;
  EXPECT_NEAR(HighestOver(hop, row), hop.height, hop.height * 0.1f);
  RunFrames(2);
  EXPECT_EQ(hop.transform().localPosition(), kRest);
  EXPECT_TRUE(hop.Asleep()) << "no frame work between the hops";
  EXPECT_FLOAT_EQ(HighestOver(hop, hop.rest - 0.2f), 0);
  EXPECT_NEAR(HighestOver(hop, row + 0.4f), hop.height, hop.height * 0.1f);
  EXPECT_EQ(hop.transform().localPosition(), kRest);
}

TEST_F(MarkHopTest, ARunThatSkipsAnimationsKeepsItStill) {
  scene.AddService(std::make_unique<engine::AnimationSwitch>(engine::AnimationSwitch{true}));
  MarkHop& hop = Mark();
  EXPECT_FLOAT_EQ(HighestOver(hop, 5), 0);
}

}  // namespace
}  // namespace farm
