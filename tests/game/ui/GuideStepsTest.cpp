// The steps of the first-start guide: each ends on its own action and no other, an action of a
// later step takes the guide past it, one of an earlier step changes nothing, and skipping or
// finishing ends it for good.
#include <gtest/gtest.h>

#include "game/ui/GuideSteps.hpp"

namespace farm {
namespace {

GuideStep At(std::size_t i) {
  return static_cast<GuideStep>(i);
}

TEST(GuideSteps, EachStepEndsOnItsOwnActionAndOnNoEarlierOne) {
  for (std::size_t step = 0; step < kGuideSteps; ++step) {
    SCOPED_TRACE(GuideStepName(At(step)));
    GuideSteps guide;
    guide.Start(At(step));
    for (std::size_t earlier = 0; earlier < step; ++earlier) {
      EXPECT_FALSE(guide.Done(At(earlier)));
      EXPECT_EQ(guide.current(), At(step));
    }
    EXPECT_TRUE(guide.Done(At(step)));
    if (step + 1 < kGuideSteps) {
      EXPECT_EQ(guide.current(), At(step + 1));
      EXPECT_FALSE(guide.finished());
    } else {
      EXPECT_EQ(guide.current(), std::nullopt);
      EXPECT_TRUE(guide.finished());
    }
  }
}

TEST(GuideSteps, APlayerWhoKnowsTheWayIsTakenPastTheStepsTheyDid) {
  GuideSteps guide;
  guide.Start();
  EXPECT_EQ(guide.current(), GuideStep::Shop);
  // The bed was bought and put down without the shop's steps being shown one by one.
  EXPECT_TRUE(guide.Done(GuideAction::Place));
  EXPECT_EQ(guide.current(), GuideStep::Wheat);
  EXPECT_FALSE(guide.Done(GuideAction::Shop));
  EXPECT_TRUE(guide.Done(GuideAction::Harvest));
  EXPECT_EQ(guide.current(), GuideStep::Tasks);
  EXPECT_TRUE(guide.Done(GuideAction::Tasks));
  EXPECT_TRUE(guide.finished());
}

TEST(GuideSteps, SkippingOrFinishingEndsItForGood) {
  GuideSteps skipped;
  skipped.Start(GuideStep::Buy);
  skipped.Skip();
  EXPECT_EQ(skipped.current(), std::nullopt);
  EXPECT_TRUE(skipped.finished());
  EXPECT_FALSE(skipped.Done(GuideAction::Tasks));
  skipped.Start();
  EXPECT_EQ(skipped.current(), std::nullopt);

  GuideSteps idle;
  EXPECT_FALSE(idle.Done(GuideAction::Shop)) << "not started: nothing to end";
  EXPECT_FALSE(idle.finished());
}

}  // namespace
}  // namespace farm
