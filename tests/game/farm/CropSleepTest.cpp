// Crops sleep between the moments their clock can change anything. Whatever a reader sees must
// stay what it saw when every crop ticked every frame: the time left in its three forms, the
// stage and the readiness, through changed times, switching, moving, destruction, restored
// crops, many crops due at once and a clock that jumps.
#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/time/Culture.hpp"
#include "game/farm/Countdown.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"
#include "tests/game/farm/CropStages.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"

namespace farm {
namespace {

using engine::DateTime;
using engine::TimeSpan;

// What a reader of a crop sees.
struct Seen {
  Stage stage;
  bool ready;
  bool ticking;
  TimeSpan left;
  DateTime left_date;
  std::string text;
  friend bool operator==(const Seen&, const Seen&) = default;
};
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "stage " << static_cast<int>(s.stage) << (s.ready ? " ready" : " not ready")
      << (s.ticking ? " ticking" : " off") << " left " << s.left.Ticks() << " text " << s.text;
}
Seen Read(const Plant& crop) {
  return {Shown(crop),     crop.Ready(),    crop.enabled(),
          crop.TimeLeftTS, crop.TimeLeftDT, crop.TimeLeftTXT.str()};
}

// A crop template as the editor authors it, planted the way the placement controller plants.
struct CropFarm {
  explicit CropFarm(engine::Scene& s) : scene(s), crop_template(MakeCropTemplate("Carrot")) {}
  Plant& Sow(float growth_s, float dry_s = 10) {
    Plant& crop = *scene.Copy(*crop_template, nullptr).GetComponent<Plant>();
    crop.SetEnabled(false);
    crop.CantBuild();
    crop.GrowthTimeSec = growth_s;
    crop.DryTimeSec = dry_s;
    crop.CanBuild();
    crop.SetBuild();
    return crop;
  }
  engine::Scene& scene;
  std::unique_ptr<engine::SceneObject> crop_template;
};

class CropSleepTest : public FarmSceneFixture {
 protected:
  CropSleepTest() : farm(scene) {}
  CropFarm farm;
};

// What a crop ticking every frame shows after a frame at `now`, while its timer still runs.
void ExpectGrowingAt(const Plant& crop, DateTime now) {
  const TimeSpan left = crop.EndTime - now;
  EXPECT_EQ(crop.TimeLeftTS, left);
  EXPECT_EQ(crop.TimeLeftDT, DateTime::MinValue() + left);
  EXPECT_EQ(crop.TimeLeftTXT, engine::Culture::Current().FormatLongTime(crop.TimeLeftDT));
}

TEST_F(CropSleepTest, AsleepItsTimeLeftReadsAsIfRefreshedEveryFrame) {
  Plant& crop = farm.Sow(30);
  int asleep = 0;
  int frame = 0;
  for (; frame < 590; ++frame) {  // 29.5 s: the timer still runs
    scene.RunFrame(kFrame);
    if (crop.Asleep()) ++asleep;
    ExpectGrowingAt(crop, clock.Now());
    ASSERT_FALSE(crop.Ready()) << "frame " << frame;
    ASSERT_EQ(Shown(crop), clock.Now() > crop.SproutTime ? Stage::Sprout : Stage::Seeds);
  }
  EXPECT_GT(asleep, frame * 9 / 10) << "a growing crop sleeps through its frames";

  // What is read from a sleeping crop is also what a copy and the save document get.
  ASSERT_TRUE(crop.Asleep());
  Plant& copy = *scene.Copy(crop.object(), nullptr).GetComponent<Plant>();
  EXPECT_EQ(copy.TimeLeftTS, TimeSpan(crop.TimeLeftTS));
  EXPECT_EQ(copy.TimeLeftDT, DateTime(crop.TimeLeftDT));
  EXPECT_EQ(copy.TimeLeftTXT, crop.TimeLeftTXT.str());
  pugi::xml_document document;
  const pugi::xml_node element = crop.GetElement(document);
  EXPECT_EQ(std::string(element.attribute("TimeLeftDT").value()),
            engine::Culture::Current().FormatGeneral(DateTime::MinValue() +
                                                     (crop.EndTime - clock.Now())));
  scene.Destroy(copy.object());

  // Ready one frame after the refresh that found 0.1 s left; the timer stops there.
  RunFrames(9);  // that refresh
  EXPECT_FALSE(crop.Ready());
  RunFrames(1);
  EXPECT_TRUE(crop.Ready());
  EXPECT_EQ(crop.TimeLeftTS, TimeSpan::FromMilliseconds(100));
  RunFrames(40);
  EXPECT_EQ(crop.TimeLeftTS, TimeSpan::FromMilliseconds(100)) << "no refresh once ready";
  EXPECT_EQ(crop.TimeLeftTXT, "0:00:00");
  EXPECT_EQ(Shown(crop), Stage::Mature);
  EXPECT_TRUE(crop.Asleep()) << "a ripe crop sleeps until it dries";
}

// Changing a crop's times mid-growth (as watering or a booster would) shows on the next frame.
TEST_F(CropSleepTest, TimesChangedMidGrowthTakeEffectOnTheNextFrame) {
  struct Case {
    const char* what;
    std::function<void(Plant&, DateTime now)> change;
    int frames_to_ready;  // after the change; -1: not within 200 frames
    Stage stage_after_one_frame;
  };
  const std::vector<Case> cases = {
      {"ripens sooner",
       [](Plant& c, DateTime now) {
         c.EndTime = now + TimeSpan::FromSeconds(1);
         c.MatureTime = c.EndTime;
         c.SproutTime = now;
       },
       // The refresh at 0.9 s finds 0.1 s left; ready on the frame after.
       19, Stage::Sprout},
      {"ripens later",
       [](Plant& c, DateTime) {
         c.EndTime = c.EndTime + TimeSpan::FromSeconds(100);
         c.MatureTime = c.EndTime;
         c.DryTime = c.DryTime + TimeSpan::FromSeconds(100);
       },
       -1, Stage::Seeds},
      {"ripe at once", [](Plant& c, DateTime now) { c.EndTime = now; }, 2, Stage::Seeds},
      {"dries at once", [](Plant& c, DateTime now) { c.DryTime = now; }, -1, Stage::Dry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Plant& crop = farm.Sow(20);
    RunFrames(40);  // 2 s in: seeds, asleep until the sprout time
    ASSERT_TRUE(crop.Asleep());
    c.change(crop, clock.Now());
    RunFrames(1);
    EXPECT_EQ(Shown(crop), c.stage_after_one_frame);
    if (crop.enabled() && !HasRunOut(crop.TimeLeftTS)) ExpectGrowingAt(crop, clock.Now());
    int frames = 1;
    while (!crop.Ready() && frames < 200) {
      RunFrames(1);
      ++frames;
    }
    EXPECT_EQ(crop.Ready() ? frames : -1, c.frames_to_ready);
    scene.Destroy(crop.object());
    RunFrames(1);
  }
}

// Switched off or its object deactivated, a crop's timer stands at its last tick; back on, it
// goes on from there and ripens at its own time, as it did when it ticked every frame.
TEST_F(CropSleepTest, StoppedAndStartedAgainItsTimerStandsStillMeanwhile) {
  struct Case {
    const char* what;
    std::function<void(Plant&, bool on)> set;
  };
  const std::vector<Case> cases = {
      {"switched", [](Plant& c, bool on) { c.SetEnabled(on); }},
      {"object deactivated", [](Plant& c, bool on) { c.object().SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Plant& crop = farm.Sow(10);
    RunFrames(30);
    ASSERT_TRUE(crop.Asleep());
    const Seen before = Read(crop);
    c.set(crop, false);
    EXPECT_FALSE(crop.Asleep());
    RunFrames(50);  // 2.5 s stand still
    Seen stopped = Read(crop);
    stopped.ticking = before.ticking;  // a deactivated crop stays switched on
    EXPECT_EQ(stopped, before);
    c.set(crop, true);
    RunFrames(1);
    ExpectGrowingAt(crop, clock.Now());
    // Planted on frame 1 of 81 so far, so the refresh at 9.9 s of growth is frame 199 and the
    // crop is ready on frame 200, as if it had never stopped.
    RunFrames(118);
    EXPECT_FALSE(crop.Ready());
    RunFrames(1);
    EXPECT_TRUE(crop.Ready());
    scene.Destroy(crop.object());
    RunFrames(1);
  }
}

// Switched off by another component's tick, a sleeping crop keeps the time left of this frame
// when its own turn had come before the switch, and of the last frame when it had not.
class Switcher : public engine::ComponentOf<Switcher> {
 public:
  static constexpr const char* kTypeName = "Switcher";
  template <class V>
  void Fields(V&) {}
  void OnFrame() override {
    if (target != nullptr) std::exchange(target, nullptr)->SetEnabled(false);
  }
  Plant* target = nullptr;
};

TEST_F(CropSleepTest, SwitchedOffMidFrameItKeepsTheTimeLeftOfItsLastTurn) {
  Switcher& before = scene.CreateObject("Before").AddComponent<Switcher>();
  Plant& crop = farm.Sow(10);
  Switcher& after = scene.CreateObject("After").AddComponent<Switcher>();
  RunFrames(20);
  ASSERT_TRUE(crop.Asleep());
  const DateTime last_frame = clock.Now();
  before.target = &crop;
  RunFrames(1);
  EXPECT_EQ(crop.TimeLeftTS, crop.EndTime - last_frame) << "its turn had not come";
  crop.SetEnabled(true);
  RunFrames(20);
  ASSERT_TRUE(crop.Asleep());
  after.target = &crop;
  RunFrames(1);
  EXPECT_EQ(crop.TimeLeftTS, crop.EndTime - clock.Now()) << "its turn had passed";
  RunFrames(5);
  EXPECT_EQ(crop.TimeLeftTS, crop.EndTime - (clock.Now() - TimeSpan::FromMilliseconds(250)));
}

TEST_F(CropSleepTest, MovedOrPutUnderAnotherParentItGrowsOn) {
  Plant& still = farm.Sow(5);
  Plant& moved = farm.Sow(5);
  Plant& reparented = farm.Sow(5);
  engine::SceneObject& bed = scene.CreateObject("Bed");
  RunFrames(20);
  moved.transform().SetPosition({3, 4, 0});
  reparented.object().SetParent(&bed);
  for (int frame = 0; frame < 400; ++frame) {
    scene.RunFrame(kFrame);
    ASSERT_EQ(Read(moved), Read(still)) << "frame " << frame;
    ASSERT_EQ(Read(reparented), Read(still)) << "frame " << frame;
  }
  EXPECT_FALSE(still.enabled()) << "all three dried";
}

// A sleeping crop destroyed between frames or by another component's tick leaves the scene
// with nothing left waiting for it.
class Destroyer : public engine::ComponentOf<Destroyer> {
 public:
  static constexpr const char* kTypeName = "Destroyer";
  template <class V>
  void Fields(V&) {}
  void OnFrame() override {
    if (target != nullptr) scene().Destroy(std::exchange(target, nullptr)->object());
  }
  Plant* target = nullptr;
};

TEST_F(CropSleepTest, DestroyedWhileAsleepNothingWaitsForIt) {
  Plant& between = farm.Sow(2);
  Destroyer& destroyer = scene.CreateObject("Destroyer").AddComponent<Destroyer>();
  Plant& mid_frame = farm.Sow(2);
  Plant& survivor = farm.Sow(2);
  RunFrames(10);
  ASSERT_TRUE(between.Asleep() && mid_frame.Asleep());
  scene.Destroy(between.object());
  destroyer.target = &mid_frame;
  RunFrames(1);
  EXPECT_EQ(scene.ComponentsOfType<Plant>().size(), 1u);
  RunFrames(400);  // past every moment the two would have woken at
  EXPECT_TRUE(survivor.isDry);
}

TEST_F(CropSleepTest, RestoredRipeCropSleepsUntilItDries) {
  Plant& crop = *scene.Copy(*farm.crop_template, nullptr).GetComponent<Plant>();
  crop.SetEnabled(false);
  crop.CantBuild();
  const DateTime next = clock.Now() + TimeSpan::FromMilliseconds(50);
  crop.PlantInit(next - TimeSpan::FromHours(1), next - TimeSpan::FromSeconds(5),
                 next - TimeSpan::FromSeconds(30), DateTime(TimeSpan::FromSeconds(7).Ticks()),
                 next - TimeSpan::FromSeconds(5), next + TimeSpan::FromSeconds(3), "Морковь");
  crop.CanBuild();
  crop.SetBuild();
  RunFrames(2);
  EXPECT_TRUE(crop.Ready());
  EXPECT_EQ(Shown(crop), Stage::Mature);
  EXPECT_TRUE(crop.Asleep());
  EXPECT_EQ(crop.TimeLeftTXT, "0:00:07") << "an overdue crop keeps the saved time left";
  RunFrames(59);  // the clock reads exactly the dry time: still mature
  EXPECT_EQ(Shown(crop), Stage::Mature);
  RunFrames(1);
  EXPECT_EQ(Shown(crop), Stage::Dry);
  EXPECT_TRUE(crop.Ready());
  EXPECT_FALSE(crop.enabled());
}

// Ripening on one frame, crops tick in creation order among the components that tick every
// frame: one made between them sees the ones before it ripe and the ones after it not yet.
class ReadyCounter : public engine::ComponentOf<ReadyCounter> {
 public:
  static constexpr const char* kTypeName = "ReadyCounter";
  template <class V>
  void Fields(V&) {}
  void OnFrame() override {
    int ready = 0;
    for (const Plant* crop : *crops) ready += crop->Ready() ? 1 : 0;
    counts.push_back(ready);
  }
  const std::vector<Plant*>* crops = nullptr;
  std::vector<int> counts;
};

TEST_F(CropSleepTest, ManyCropsDueOnOneFrameTickInCreationOrder) {
  std::vector<Plant*> crops;
  for (int i = 0; i < 150; ++i) crops.push_back(&farm.Sow(3));
  ReadyCounter& counter = scene.CreateObject("Counter").AddComponent<ReadyCounter>();
  counter.crops = &crops;
  for (int i = 0; i < 150; ++i) crops.push_back(&farm.Sow(3));
  RunFrames(59);  // 2.95 s: the refresh at 2.9 s found 0.1 s left
  ASSERT_EQ(counter.counts.back(), 0);
  RunFrames(2);
  const std::vector<int> last_two(counter.counts.end() - 2, counter.counts.end());
  EXPECT_EQ(last_two, (std::vector<int>{150, 300}));
  RunFrames(3);
  for (const Plant* crop : crops) ASSERT_EQ(Shown(*crop), Stage::Mature);
}

// The clock jumping far ahead (the game suspended, a simulated clock) passes every moment in one
// frame; the crop then settles where a crop that saw every frame is.
TEST_F(CropSleepTest, ClockJumpingAheadEndsWhereFrameByFrameEnds) {
  struct Case {
    const char* what;
    TimeSpan jump;
  };
  const std::vector<Case> cases = {{"into the sprout", TimeSpan::FromSeconds(7)},
                                   {"into the mature stage", TimeSpan::FromSeconds(15)},
                                   {"past drying", TimeSpan::FromHours(5)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SimulatedClock steady_clock(clock.Now());
    engine::Scene steady_scene;
    steady_scene.SetClock(&steady_clock);
    CropFarm steady_farm(steady_scene);
    Plant& steady = steady_farm.Sow(10);
    Plant& jumping = farm.Sow(10);
    RunFrames(10);
    for (int i = 0; i < 10; ++i) steady_scene.RunFrame(kFrame);
    clock.Advance(c.jump);
    RunFrames(2);
    const int steady_frames =
        static_cast<int>(c.jump.Ticks() / TimeSpan::FromSeconds(kFrame).Ticks());
    for (int i = 0; i < steady_frames + 2; ++i) steady_scene.RunFrame(kFrame);
    ASSERT_EQ(steady_clock.Now(), clock.Now());
    EXPECT_EQ(Shown(jumping), Shown(steady));
    EXPECT_EQ(jumping.Ready(), steady.Ready());
    EXPECT_EQ(jumping.enabled(), steady.enabled());
    EXPECT_EQ(jumping.isDry, steady.isDry);
    scene.Destroy(jumping.object());
    RunFrames(1);
  }
}

TEST_F(CropSleepTest, ClockTurnedBackTheTimeLeftGrowsAgain) {
  Plant& crop = farm.Sow(60);
  RunFrames(200);  // 10 s in
  ASSERT_TRUE(crop.Asleep());
  EXPECT_EQ(crop.TimeLeftTXT, "0:00:50");
  clock.Advance(-TimeSpan::FromSeconds(20));
  RunFrames(1);
  ExpectGrowingAt(crop, clock.Now());
  EXPECT_EQ(crop.TimeLeftTXT, "0:01:10");
}

}  // namespace
}  // namespace farm
