// A ready mark's bounce: two small hops as it shows, back to where it stands, asleep until the
// next row of hops a few seconds later, on a beat every mark shares; nothing hops in a run that
// skips its animations.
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
  EXPECT_FLOAT_EQ(HighestOver(hop, hop.rest * 0.5f - 0.2f), 0);
  EXPECT_NEAR(HighestOver(hop, row + hop.rest + 0.4f), hop.height, hop.height * 0.1f);
  RunFrames(2);
  EXPECT_EQ(hop.transform().localPosition(), kRest);
}

TEST_F(MarkHopTest, MarksShownAtDifferentTimesHopTogetherFromTheirNextRowOn) {
  MarkHop& first = Mark();
  RunFrames(static_cast<int>(1.3f / kFrame));
  MarkHop& second = Mark();
  const float period = static_cast<float>(first.hops) * first.hopTime + first.rest;
  RunFrames(static_cast<int>(2 * period / kFrame));
  int frames_in_the_air = 0;
  for (float t = 0; t < 2 * period; t += kFrame) {
    RunFrames(1);
    const float lift_first = first.transform().localPosition().y - kRest.y;
    const float lift_second = second.transform().localPosition().y - kRest.y;
    ASSERT_FLOAT_EQ(lift_first, lift_second) << t << " s into the shared rows";
    if (lift_first > 0) ++frames_in_the_air;
  }
  EXPECT_GT(frames_in_the_air, 0) << "they hopped at all";
}

TEST_F(MarkHopTest, ARunThatSkipsAnimationsKeepsItStill) {
  scene.AddService(std::make_unique<engine::AnimationSwitch>(engine::AnimationSwitch{true}));
  MarkHop& hop = Mark();
  EXPECT_FLOAT_EQ(HighestOver(hop, 5), 0);
}

}  // namespace
}  // namespace farm
