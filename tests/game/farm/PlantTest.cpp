// Crops: the stages of the clock and when a crop turns ready, restored crops, a crop whose
// ripening and drying both fell into a stretch without frames, and the time-left text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/Culture.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"
#include "tests/game/farm/CropStages.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"

namespace farm {
namespace {

using engine::DateTime;
using engine::TimeSpan;

const char* StageName(Stage s) {
  switch (s) {
    case Stage::Seeds:
      return "seeds";
    case Stage::Sprout:
      return "sprout";
    case Stage::Mature:
      return "mature";
    case Stage::Dry:
      return "dry";
    case Stage::Mixed:
      break;
  }
  return "mixed";
}

class PlantTest : public FarmSceneFixture {
 protected:
  PlantTest() : crop_template(MakeCropTemplate("Carrot")) {}

  // As the placement controller makes a crop: a switched-off copy, then confirmed.
  Plant& Spawn() {
    Plant& crop = *scene.Copy(*crop_template, nullptr).GetComponent<Plant>();
    crop.SetEnabled(false);
    crop.CantBuild();
    return crop;
  }
  static void Confirm(Plant& crop) {
    crop.CanBuild();
    crop.SetBuild();
  }

  std::unique_ptr<engine::SceneObject> crop_template;
};

struct Change {
  std::int64_t ms;  // since planting
  Stage stage;
  bool ready;
  friend bool operator==(const Change&, const Change&) = default;
};
void PrintTo(const Change& c, std::ostream* os) {
  *os << c.ms << " ms: " << StageName(c.stage) << (c.ready ? ", ready" : ", not ready");
}

TEST_F(PlantTest, DefaultCropRunsThroughItsStagesAndStopsOnceDry) {
  Plant& crop = Spawn();
  crop.SeedsSR->SetSortingOrder(7);
  RunFrames(3);  // being placed: no clock
  EXPECT_EQ(crop.PlantedTime, DateTime());
  EXPECT_EQ(Shown(crop), Stage::Seeds);
  Confirm(crop);

  std::vector<Change> changes;
  std::string text_when_ready;
  for (int frame = 0; frame < 500; ++frame) {
    scene.RunFrame(kFrame);
    const std::int64_t ms =
        (scene.Now() - crop.PlantedTime).Ticks() / TimeSpan::kTicksPerMillisecond;
    const Change now{ms, Shown(crop), crop.Ready()};
    if (changes.empty() || changes.back().stage != now.stage || changes.back().ready != now.ready) {
      changes.push_back(now);
      if (now.ready && text_when_ready.empty()) text_when_ready = crop.TimeLeftTXT;
    }
  }
  // Seeds until 5 s (at exactly 5 s they still show), ready one frame after the refresh at
  // 9.9 s that found 0.1 s left, mature after 10 s, dry after 20 s.
  const std::vector<Change> expected = {{0, Stage::Seeds, false},
                                        {5050, Stage::Sprout, false},
                                        {9950, Stage::Sprout, true},
                                        {10050, Stage::Mature, true},
                                        {20050, Stage::Dry, true}};
  EXPECT_EQ(changes, expected);
  EXPECT_EQ(crop.SproutTime - crop.PlantedTime, TimeSpan::FromSeconds(5));
  EXPECT_EQ(crop.MatureTime, crop.EndTime);
  EXPECT_EQ(crop.DryTime - crop.PlantedTime, TimeSpan::FromSeconds(20));
  // Every stage draws at the seeds' order.
  EXPECT_EQ(crop.SproutSR->sortingOrder(), 7);
  EXPECT_EQ(crop.DrySR->sortingOrder(), 7);

  // The timer stopped at the last refresh before the crop turned ready.
  EXPECT_EQ(text_when_ready, "0:00:00");
  EXPECT_EQ(crop.TimeLeftTS, TimeSpan::FromMilliseconds(100));
  EXPECT_TRUE(crop.isDry);
  EXPECT_FALSE(crop.enabled());
  EXPECT_EQ(crop.TimeLeftTXT, "0:00:00");
}

TEST_F(PlantTest, HalfTheGrowthTimeBecomesWholeMillisecondsOnItsOwn) {
  Plant& crop = Spawn();
  crop.GrowthTimeSec = 0.003f;  // 3 ms; its half, 1.5 ms, goes away from zero to 2 ms
  Confirm(crop);
  scene.RunFrame(kFrame);
  EXPECT_EQ(crop.SpriteShiftStep, TimeSpan::FromMilliseconds(2));
  EXPECT_EQ(crop.EndTime - crop.PlantedTime, TimeSpan::FromMilliseconds(3));
  EXPECT_EQ(crop.MatureTime - crop.PlantedTime, TimeSpan::FromMilliseconds(4));
  EXPECT_EQ(crop.DryTime - crop.MatureTime, TimeSpan::FromSeconds(10));
}

struct RestoreCase {
  const char* name;
  int sprout_s, mature_s, dry_s;  // relative to now; the end time is the mature time
  Stage stage;
  bool ready;
  bool ticking;
};

void PrintTo(const RestoreCase& c, std::ostream* os) {
  *os << c.name;
}

class RestoredPlantTest : public PlantTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoredPlantTest, FirstFrameShowsTheStageItsTimesSay) {
  const RestoreCase& c = GetParam();
  Plant& crop = Spawn();
  const DateTime now = clock.Now() + TimeSpan::FromMilliseconds(50);  // the next frame
  const DateTime saved_left(TimeSpan::FromSeconds(42).Ticks());
  crop.PlantInit(now - TimeSpan::FromHours(5), now + TimeSpan::FromSeconds(c.mature_s),
                 now + TimeSpan::FromSeconds(c.sprout_s), saved_left,
                 now + TimeSpan::FromSeconds(c.mature_s), now + TimeSpan::FromSeconds(c.dry_s),
                 "Морковь");
  Confirm(crop);
  scene.RunFrame(kFrame);
  EXPECT_EQ(Shown(crop), c.stage);
  EXPECT_EQ(crop.Ready(), c.ready);
  EXPECT_EQ(crop.enabled(), c.ticking);
  EXPECT_EQ(crop.objectName(), "Морковь");
  if (c.mature_s < 0) {
    // Overdue: the saved time left and its text stay.
    EXPECT_EQ(crop.TimeLeftDT, saved_left);
    EXPECT_EQ(crop.TimeLeftTXT, "0:00:42");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoredPlantTest,
    ::testing::Values(RestoreCase{"AllPast", -7200, -3600, -60, Stage::Dry, true, false},
                      RestoreCase{"SproutPastMatureAhead", -10, 30, 60, Stage::Sprout, false, true},
                      RestoreCase{"MaturePastDryAhead", -20, -10, 60, Stage::Mature, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlantTest, CropThatRipenedAndDriedWithoutFramesIsDryAndReady) {
  Plant& crop = Spawn();
  Confirm(crop);
  RunFrames(60);  // 3 s of growth
  ASSERT_FALSE(crop.Ready());
  clock.Advance(TimeSpan::FromHours(1));  // suspended past ripening and drying
  scene.RunFrame(kFrame);
  EXPECT_EQ(Shown(crop), Stage::Dry);
  EXPECT_TRUE(crop.isDry);
  EXPECT_FALSE(crop.enabled());
  EXPECT_TRUE(crop.Ready());
}

TEST_F(PlantTest, TimeLeftTextShowsTheTimeOfDayOnly) {
  Plant& crop = Spawn();
  const DateTime now = clock.Now() + TimeSpan::FromMilliseconds(50);
  const TimeSpan left = TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) +
                        TimeSpan::FromSeconds(4);
  crop.PlantInit(now, now + left, now + left, DateTime(), now + left, now + left + left, "");
  Confirm(crop);
  scene.RunFrame(kFrame);
  EXPECT_EQ(crop.TimeLeftDT, DateTime(1, 1, 2, 2, 3, 4));
  EXPECT_EQ(crop.TimeLeftTXT, "2:03:04");
}

// The text is kept between whole seconds; whatever a reader sees must still be the text of the
// time left at the last refresh, in the culture of that frame, frame after frame.
TEST_F(PlantTest, TimeLeftTextFollowsEveryWholeSecondAndTheCulture) {
  Plant& crop = Spawn();
  crop.GrowthTimeSec = 4;
  Confirm(crop);
  std::vector<std::string> texts;
  for (int frame = 0; frame < 90; ++frame) {
    if (frame == 40) setenv("LC_ALL", "en_US.UTF-8", 1);  // the device's language changes
    scene.RunFrame(kFrame);
    const engine::Culture& culture = engine::Culture::Current();
    ASSERT_EQ(crop.TimeLeftTXT, culture.FormatLongTime(crop.TimeLeftDT)) << "frame " << frame;
    if (texts.empty() || texts.back() != crop.TimeLeftTXT) texts.push_back(crop.TimeLeftTXT);
  }
  const std::vector<std::string> expected = {"0:00:04",     "0:00:03",     "0:00:02",
                                             "12:00:02 AM", "12:00:01 AM", "12:00:00 AM"};
  EXPECT_EQ(texts, expected);
  // A copy of a growing crop starts from its own clock and text.
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  Plant& copy = *scene.Copy(crop.object(), nullptr).GetComponent<Plant>();
  copy.EndTime = scene.Now() + TimeSpan::FromSeconds(1);
  copy.UpdateTime();
  EXPECT_EQ(copy.TimeLeftTXT, "0:00:01");
}

// A crop skips its stage check while nothing it depends on changed; anything that does change
// must still show on the next frame.
TEST_F(PlantTest, StageFollowsChangesMadeFromOutsideBetweenFrames) {
  Plant& crop = Spawn();
  crop.GrowthTimeSec = 100;
  Confirm(crop);
  RunFrames(3);
  ASSERT_EQ(Shown(crop), Stage::Seeds);
  crop.SeedsSR->SetEnabled(false);  // something else hides the seeds
  RunFrames(1);
  EXPECT_EQ(Shown(crop), Stage::Seeds) << "the crop shows its stage again";
  crop.SproutTime = scene.Now();  // the sprout time is moved to now
  RunFrames(1);
  EXPECT_EQ(Shown(crop), Stage::Sprout);
  crop.MatureTime = scene.Now();
  RunFrames(1);
  EXPECT_EQ(Shown(crop), Stage::Mature);
  // Handed another stage to show, the crop keeps to the rules from there.
  crop.set_spriteRenderer(crop.SproutSR.get());
  RunFrames(1);
  EXPECT_EQ(Shown(crop), Stage::Mature) << "past the mature time the sprout gives way";
  crop.DryTime = scene.Now();
  RunFrames(1);
  EXPECT_EQ(Shown(crop), Stage::Dry);
  EXPECT_TRUE(crop.isDry);
}

TEST_F(PlantTest, BedTakesACropAndIsFreedWhenTheCropGoes) {
  auto bed_template = MakeKindTemplate<PlantBase>("Bed");
  PlantBase& bed = *scene.Copy(*bed_template, nullptr).GetComponent<PlantBase>();
  EXPECT_EQ(bed.spriteRenderer(), bed.object().GetComponent<engine::SpriteRenderer>());
  scene.RunFrame(kFrame);
  EXPECT_TRUE(bed.Ready());

  for (int round = 0; round < 2; ++round) {
    Plant& crop = Spawn();
    crop.ParentPB = &bed;
    bed.Occupe(crop);
    Confirm(crop);
    scene.RunFrame(kFrame);
    EXPECT_EQ(bed.OccupedBy.get(), &crop);
    crop.DeleteBuilding(crop);
    EXPECT_FALSE(bed.OccupedBy) << "round " << round;
    scene.RunFrame(kFrame);
  }
}

}  // namespace
}  // namespace farm
