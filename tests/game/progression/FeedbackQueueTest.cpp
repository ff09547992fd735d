// The rewards' queue: flights leave a stagger apart in the order they were paid and land in
// that order, however many pay at once; what is still on its way is what the counters lack;
// and a flight's pose runs from where it was earned to its counter.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/progression/FeedbackQueue.hpp"

namespace farm {
namespace {

using Kind = RewardFlight::Kind;
constexpr float kFrame = 1.0f / 60;

TEST(FeedbackQueueTest, FlightsLeaveAStaggerApartAndLandInTheOrderPaid) {
  FeedbackQueue queue({/*stagger=*/0.1f, /*rise=*/0.2f, /*flight=*/0.3f, 64});
  queue.Push({Kind::Money, 25, nullptr, {}});
  queue.Push({Kind::Exp, 3, nullptr, {}});
  queue.Push({Kind::Item, 1, nullptr, {}});
  // The frame each one left on.
  std::vector<int> left;
  std::vector<RewardFlight> landed;
  for (int frame = 0; frame < 200 && !queue.Idle(); ++frame) {
    const std::size_t before = queue.waiting().size();
    for (const RewardFlight& f : queue.Advance(kFrame)) landed.push_back(f);
    for (std::size_t n = queue.waiting().size(); n < before; ++n) left.push_back(frame);
  }
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[0], 0) << "the first leaves at once";
  // 0.1 s apart: six frames, or seven when the sum of frame times falls short.
  EXPECT_NEAR(left[1] - left[0], 6, 1);
  EXPECT_NEAR(left[2] - left[1], 6, 1);
  ASSERT_EQ(landed.size(), 3u);
  EXPECT_EQ(landed[0].kind, Kind::Money);
  EXPECT_EQ(landed[1].kind, Kind::Exp);
  EXPECT_EQ(landed[2].kind, Kind::Item);
  EXPECT_TRUE(queue.Idle());
}

TEST(FeedbackQueueTest, AFlightLandsAfterItsRiseAndFlight) {
  FeedbackQueue queue({0.06f, 0.25f, 0.5f, 64});
  queue.Push({Kind::Money, 10, nullptr, {}});
  int frames = 0;
  while (queue.Advance(kFrame).empty()) ++frames;
  // Left in the first step; 0.75 s of steps after it.
  EXPECT_NEAR(frames * kFrame, 0.75, kFrame + 1e-4);
}

TEST(FeedbackQueueTest, NothingIsLostWhenManyPayAtOnce) {
  FeedbackQueue queue({0.06f, 0.35f, 0.6f, /*most=*/8});
  std::int64_t money = 0;
  std::int64_t exp = 0;
  for (int i = 0; i < 150; ++i) {
    queue.Push({Kind::Money, i + 1, nullptr, {}});
    queue.Push({Kind::Exp, 2, nullptr, {}});
    money += i + 1;
    exp += 2;
  }
  EXPECT_EQ(queue.Pending(Kind::Money), money);
  EXPECT_EQ(queue.Pending(Kind::Exp), exp);
  std::int64_t landed_money = 0;
  std::int64_t landed_exp = 0;
  int next_money = 1;
  while (!queue.Idle()) {
    EXPECT_LE(queue.inAir().size(), 8u) << "the rest wait their turn";
    for (const RewardFlight& f : queue.Advance(kFrame)) {
      if (f.kind == Kind::Money) {
        EXPECT_EQ(f.amount, next_money++) << "in the order paid";
        landed_money += f.amount;
      } else {
        landed_exp += f.amount;
      }
    }
    // What has not landed is exactly what is pending.
    EXPECT_EQ(queue.Pending(Kind::Money), money - landed_money);
    EXPECT_EQ(queue.Pending(Kind::Exp), exp - landed_exp);
  }
  EXPECT_EQ(landed_money, money);
  EXPECT_EQ(landed_exp, exp);
  EXPECT_EQ(queue.Pending(Kind::Crystals), 0);
}

TEST(FeedbackQueueTest, LandingAllAtOnceKeepsTheOrderAndLeavesItIdle) {
  FeedbackQueue queue;
  for (int i = 1; i <= 5; ++i) queue.Push({Kind::Crystals, i, nullptr, {}});
  queue.Advance(0.2f);  // some up, some waiting
  ASSERT_FALSE(queue.inAir().empty());
  ASSERT_FALSE(queue.waiting().empty());
  const std::vector<RewardFlight> landed = queue.LandAll();
  ASSERT_EQ(landed.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(landed[i].amount, i + 1);
  EXPECT_TRUE(queue.Idle());
  EXPECT_EQ(queue.Pending(Kind::Crystals), 0);
  // A new flight after a quiet spell leaves at once again.
  queue.Push({Kind::Money, 1, nullptr, {}});
  queue.Advance(kFrame);
  EXPECT_EQ(queue.inAir().size(), 1u);
}

TEST(FeedbackQueueTest, APoseRisesFromWhereItWasEarnedAndEndsOnItsCounter) {
  const FeedbackQueue::Timing timing{0.06f, 0.3f, 0.6f, 64};
  const engine::Vec2 from{600, 400};
  const engine::Vec2 to{100, 30};
  struct Case {
    float elapsed;
    engine::Vec2 at;
    float opacity;
  };
  for (const Case& c :
       {Case{0.0f, from, 0.0f}, Case{0.3f, {600, 350}, 1.0f}, Case{0.9f, to, 1.0f}}) {
    SCOPED_TRACE(c.elapsed);
    const FlightPose pose = PoseOf(c.elapsed, timing, from, to, 50);
    EXPECT_NEAR(pose.at.x, c.at.x, 0.01);
    EXPECT_NEAR(pose.at.y, c.at.y, 0.01);
    EXPECT_NEAR(pose.opacity, c.opacity, 0.01);
  }
  // On the way it heads for the counter: each step nearer than the last.
  float last = 1e9f;
  for (float t = 0.3f; t <= 0.9f; t += 0.05f) {
    const engine::Vec2 at = PoseOf(t, timing, from, to, 50).at;
    const float left = std::hypot(at.x - to.x, at.y - to.y);
    EXPECT_LT(left, last);
    last = left;
  }
}

}  // namespace
}  // namespace farm
