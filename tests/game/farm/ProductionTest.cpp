// Buildings and animals: the production timer from confirmation to ready for good, restored
// timers, and mirroring an animal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Sprite.hpp"
#include "game/farm/Animal.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/farm/Building.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"

namespace farm {
namespace {

using engine::DateTime;
using engine::TimeSpan;

class ProductionTest : public FarmSceneFixture {
 protected:
  template <class Kind>
  Kind& Place(const engine::SceneObject& original) {
    Kind& kind = *scene.Copy(original, nullptr).GetComponent<Kind>();
    kind.SetEnabled(false);
    kind.CantBuild();
    return kind;
  }
};

// Both kinds share the timer; each runs the same checks.
template <class Kind>
void ExpectReadyAbout9950MsAfterConfirmation(Kind& kind, const std::function<void(int)>& run,
                                             const std::function<DateTime()>& now) {
  kind.InCell = true;
  kind.CanBuild();
  kind.SetBuild();
  std::int64_t ready_at_ms = -1;
  for (int frame = 0; frame < 400 && ready_at_ms < 0; ++frame) {
    run(1);
    if (kind.Ready()) {
      ready_at_ms = (now() - kind.BuildedTime).Ticks() / TimeSpan::kTicksPerMillisecond;
    }
  }
  EXPECT_EQ(ready_at_ms, 9950);
  const DateTime left_when_ready = kind.TimeLeftDT;
  EXPECT_EQ(left_when_ready, DateTime(TimeSpan::FromMilliseconds(100).Ticks()));
  run(200);
  EXPECT_TRUE(kind.Ready());
  EXPECT_EQ(kind.TimeLeftDT, left_when_ready);
}

TEST_F(ProductionTest, BuildingAndAnimalTurnReadyOneFrameAfterTheTimerRunsOutAndStayReady) {
  auto run = [this](int n) { RunFrames(n); };
  auto now = [this] { return scene.Now(); };
  {
    auto original = MakeKindTemplate<Building>("Mill");
    Building& mill = Place<Building>(*original);
    RunFrames(5);  // not confirmed: no clock
    EXPECT_EQ(mill.BuildedTime, DateTime());
    SCOPED_TRACE("building");
    ExpectReadyAbout9950MsAfterConfirmation(mill, run, now);
  }
  {
    auto original = MakeKindTemplate<Animal>("Cow");
    Animal& cow = Place<Animal>(*original);
    SCOPED_TRACE("animal");
    ExpectReadyAbout9950MsAfterConfirmation(cow, run, now);
  }
}

// Between the moments its clock can change anything a building or an animal sleeps: while it
// produces, its time left reads as if refreshed every frame; once ready, it sleeps for good
// with its time left as the refresh before it left it.
template <class Kind>
void ExpectAsleepReadingAsIfTickedEveryFrame(Kind& kind, const std::function<void(int)>& run,
                                             const std::function<DateTime()>& now) {
  kind.BuildingTimeSec = 30;
  kind.InCell = true;
  kind.CanBuild();
  kind.SetBuild();
  int asleep = 0;
  int frame = 0;
  for (; frame < 598; ++frame) {  // 29.9 s
    run(1);
    asleep += kind.Asleep() ? 1 : 0;
    const TimeSpan left = kind.EndTime - now();
    ASSERT_EQ(kind.TimeLeftTS, left) << "frame " << frame;
    ASSERT_EQ(kind.TimeLeftDT, DateTime::MinValue() + left) << "frame " << frame;
    ASSERT_FALSE(kind.Ready()) << "frame " << frame;
  }
  EXPECT_GT(asleep, frame * 9 / 10) << "a producing object sleeps through its frames";
  run(1);  // the refresh on frame 599 finds 0.1 s left
  EXPECT_FALSE(kind.Ready());
  EXPECT_FALSE(kind.Asleep()) << "the last stretch is ticked";
  run(1);
  EXPECT_TRUE(kind.Ready());
  run(20);
  EXPECT_TRUE(kind.Asleep()) << "ready for good";
  EXPECT_EQ(kind.TimeLeftTS, TimeSpan::FromMilliseconds(100));
  EXPECT_EQ(kind.TimeLeftDT, DateTime::MinValue() + TimeSpan::FromMilliseconds(100));
}

TEST_F(ProductionTest, AsleepItsTimeLeftReadsAsIfRefreshedEveryFrame) {
  auto run = [this](int n) { RunFrames(n); };
  auto now = [this] { return scene.Now(); };
  auto mill = MakeKindTemplate<Building>("Mill");
  auto cow = MakeKindTemplate<Animal>("Cow");
  {
    SCOPED_TRACE("building");
    ExpectAsleepReadingAsIfTickedEveryFrame(Place<Building>(*mill), run, now);
  }
  {
    SCOPED_TRACE("animal");
    ExpectAsleepReadingAsIfTickedEveryFrame(Place<Animal>(*cow), run, now);
  }
}

// What others do to a sleeping building shows on the next frame, as it did when it ticked
// every frame.
TEST_F(ProductionTest, ChangesFromOutsideWakeItAndShowOnTheNextFrame) {
  struct Case {
    const char* what;
    std::function<void(Building&, DateTime now)> change;
    int frames_to_ready;  // after the change; -1: not within 400 frames
  };
  const std::vector<Case> cases = {
      {"ends sooner", [](Building& b, DateTime now) { b.EndTime = now + TimeSpan::FromSeconds(1); },
       // The refresh at 0.9 s finds 0.1 s left; ready on the frame after.
       19},
      {"ends later",
       [](Building& b, DateTime) { b.EndTime = b.EndTime + TimeSpan::FromSeconds(100); }, -1},
      // Left alone it is ready on frame 400 (20 s from its first frame, frame 1: the refresh
      // on frame 399 finds 0.1 s left), the 360th frame after the change; these change nothing
      // of that.
      {"refreshed", [](Building& b, DateTime) { b.UpdateTime(); }, 360},
      {"switched off and on",
       [](Building& b, DateTime) {
         b.SetEnabled(false);
         b.SetEnabled(true);
       },
       360},
  };
  auto original = MakeKindTemplate<Building>("Mill");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Building& mill = Place<Building>(*original);
    mill.BuildingTimeSec = 20;
    mill.InCell = true;
    mill.CanBuild();
    mill.SetBuild();
    RunFrames(40);  // 2 s in
    ASSERT_TRUE(mill.Asleep());
    c.change(mill, clock.Now());
    RunFrames(1);
    EXPECT_EQ(mill.TimeLeftTS, mill.EndTime - clock.Now());
    int frames = 1;
    while (!mill.Ready() && frames < 400) {
      RunFrames(1);
      ++frames;
    }
    EXPECT_EQ(mill.Ready() ? frames : -1, c.frames_to_ready);
    scene.Destroy(mill.object());
    RunFrames(1);
  }

  // Ready and asleep, it is made not ready from outside: its next tick makes it ready again.
  Building& done = Place<Building>(*original);
  done.Init(DateTime(2019, 1, 1), DateTime(2019, 1, 2), "");
  done.SetBuild();
  RunFrames(3);
  ASSERT_TRUE(done.Ready());
  ASSERT_TRUE(done.Asleep());
  done.set_Ready(false);
  EXPECT_FALSE(done.Asleep());
  RunFrames(1);
  EXPECT_TRUE(done.Ready());
  RunFrames(1);
  EXPECT_TRUE(done.Asleep());
}

TEST_F(ProductionTest, RestoredBuildingKeepsItsSavedTimes) {
  auto original = MakeKindTemplate<Building>("Mill");
  Building& mill = Place<Building>(*original);
  const DateTime next_frame = clock.Now() + TimeSpan::FromMilliseconds(50);
  mill.Init(next_frame - TimeSpan::FromHours(3), next_frame + TimeSpan::FromHours(26), "Мельница");
  mill.InCell = true;
  mill.CanBuild();
  mill.SetBuild();
  scene.RunFrame(kFrame);
  EXPECT_EQ(mill.objectName(), "Мельница");
  EXPECT_EQ(mill.TimeLeftDT, DateTime(1, 1, 2, 2, 0, 0));  // 1 day 2 hours after the zero date
  EXPECT_FALSE(mill.Ready());

  // One that is overdue is ready on its first frame, its time left at the zero date.
  Building& old = Place<Building>(*original);
  old.Init(DateTime(2019, 1, 1), DateTime(2019, 1, 2), "");
  old.SetBuild();
  scene.RunFrame(kFrame);
  EXPECT_TRUE(old.Ready());
  EXPECT_EQ(old.TimeLeftDT, DateTime());
}

TEST_F(ProductionTest, BuildingKeepsTheSpriteItWasMadeWith) {
  auto original = MakeKindTemplate<Building>("Mill");
  const engine::Sprite sprite;
  original->GetComponent<engine::SpriteRenderer>()->SetSprite(&sprite);
  Building& mill = Place<Building>(*original);
  EXPECT_EQ(mill.BuildingSprite, &sprite);
  EXPECT_EQ(mill.spriteRenderer(), mill.object().GetComponent<engine::SpriteRenderer>());
  EXPECT_EQ(mill.ObjectScript(), &mill);
}

TEST_F(ProductionTest, AnimalRotatesBackAndForthAndComesBackMirroredFromTheSave) {
  auto original = MakeKindTemplate<Animal>("Cow");
  Animal& cow = Place<Animal>(*original);
  cow.Rotate();
  EXPECT_TRUE(cow.Rotated);
  EXPECT_EQ(cow.transform().localScale(), (engine::Vec3{-1, 1, 1}));
  cow.Rotate();
  EXPECT_FALSE(cow.Rotated);
  EXPECT_EQ(cow.transform().localScale(), (engine::Vec3{1, 1, 1}));

  BuildableObject record;
  record.Name = "Корова";
  Animal& saved = Place<Animal>(*original);
  saved.buildableObject = &record;
  saved.Load(true, DateTime(2019, 1, 1), DateTime(2019, 1, 2));
  EXPECT_TRUE(saved.Rotated);
  EXPECT_EQ(saved.transform().localScale(), (engine::Vec3{-1, 1, 1}));
  EXPECT_EQ(saved.objectName(), "Корова");
  EXPECT_TRUE(saved.Loaded);
  EXPECT_EQ(saved.EndTime, DateTime(2019, 1, 2));
  saved.SetBuild();
  scene.RunFrame(kFrame);
  EXPECT_TRUE(saved.Ready());  // overdue: ready on its first frame, its saved times kept
  EXPECT_EQ(saved.BuildedTime, DateTime(2019, 1, 1));
  EXPECT_EQ(saved.TimeLeftDT, DateTime());

  // A template authored at another scale is first brought back to (1, 1, 1).
  original->transform().SetLocalScale({2, 2, 1});
  Animal& big = Place<Animal>(*original);
  big.Rotate();
  EXPECT_FALSE(big.Rotated);
  EXPECT_EQ(big.transform().localScale(), (engine::Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace farm
