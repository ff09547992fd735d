// Timed routines and delayed calls: waits in frames, game seconds and wall milliseconds, and
// that they die with their component.
#include <gtest/gtest.h>

#include <vector>

#include "engine/routine/Routine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"

namespace engine {
namespace {

class Ticker : public ComponentOf<Ticker> {
 public:
  static constexpr const char* kTypeName = "Ticker";
  template <class V>
  void Fields(V&) {}

  std::vector<std::int64_t> frames;  // frame numbers at which a step ran
  int calls = 0;

  Routine EveryFrame(int steps) {
    for (int i = 0; i < steps; ++i) {
      frames.push_back(scene().time().frame);
      co_await NextFrame{};
    }
  }
  Routine AfterSeconds(float seconds) {
    co_await Seconds{seconds};
    frames.push_back(scene().time().frame);
  }
  Routine AfterMilliseconds(int ms) {
    co_await Milliseconds{ms};
    frames.push_back(scene().time().frame);
  }
  Routine StopsItself() {
    frames.push_back(scene().time().frame);
    co_await NextFrame{};
    StopAllRoutines();
    co_await NextFrame{};
    frames.push_back(-1);  // never reached
  }
  void Initalize() { ++calls; }

  // A routine whose frame holds something that touches the component when it is let go.
  struct CountsOnRelease {
    Ticker* owner;
    int* released;
    ~CountsOnRelease() { *released = ++owner->calls; }
  };
  Routine HoldsUntilReleased(int* released) {
    CountsOnRelease hold{this, released};
    while (true) co_await NextFrame{};
  }
};

class Routines : public ::testing::Test {
 protected:
  Routines() {
    scene.SetClock(&clock);
    ticker = &scene.CreateObject("t").AddComponent<Ticker>();
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) scene.RunFrame(dt);
  }
  SimulatedClock clock;
  Scene scene;
  Ticker* ticker = nullptr;
};

TEST_F(Routines, FirstStepRunsAtOnceThenOnePerFrame) {
  Frames(1);
  ticker->StartRoutine(ticker->EveryFrame(3));
  EXPECT_EQ(ticker->frames, (std::vector<std::int64_t>{1}));
  Frames(3);
  EXPECT_EQ(ticker->frames, (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(scene.scheduler().RunningCount(ticker), 0u);
}

TEST_F(Routines, SecondsAreGameTime) {
  ticker->StartRoutine(ticker->AfterSeconds(1.0f));
  Frames(9);
  EXPECT_TRUE(ticker->frames.empty());
  Frames(1);
  EXPECT_EQ(ticker->frames, (std::vector<std::int64_t>{10})) << "ten frames of 0.1 s make 1 s";
}

TEST_F(Routines, MillisecondDelayFollowsTheClock) {
  ticker->StartRoutine(ticker->AfterMilliseconds(500));
  Frames(4);
  EXPECT_TRUE(ticker->frames.empty());
  Frames(1);
  EXPECT_EQ(ticker->frames, (std::vector<std::int64_t>{5}));
}

TEST_F(Routines, TheWallClockIsReadOnlyForRoutinesWaitingOnItAndOnceAStep) {
  // Each reading of the wall clock is counted (in the page it is a call out to the browser).
  int readings = 0;
  scene.scheduler().SetWallClock([&] {
    ++readings;
    return clock.Now().Ticks();
  });
  auto& framed = scene.CreateObject("framed").AddComponent<Ticker>();
  framed.StartRoutine(framed.EveryFrame(10));
  framed.CallLater(5.0f, &Ticker::Initalize);
  Frames(3);
  EXPECT_EQ(readings, 0) << "waits in frames and game seconds need no wall clock";

  ticker->StartRoutine(ticker->AfterMilliseconds(250));
  ticker->StartRoutine(ticker->AfterMilliseconds(450));
  readings = 0;
  Frames(2);
  EXPECT_EQ(readings, 2) << "one reading a frame for both waits";
  EXPECT_TRUE(ticker->frames.empty());
  Frames(1);
  EXPECT_EQ(ticker->frames.back(), 6) << "the 250 ms wait ends at the third 100 ms frame";
  Frames(2);
  EXPECT_EQ(ticker->frames.back(), 8) << "and the 450 ms one at the fifth";
  readings = 0;
  Frames(2);
  EXPECT_EQ(readings, 0) << "no routine waits on the wall clock any more";
}

TEST_F(Routines, StoppingFromInsideARoutineEndsIt) {
  ticker->StartRoutine(ticker->StopsItself());
  Frames(5);
  EXPECT_EQ(ticker->frames, (std::vector<std::int64_t>{0}));
  EXPECT_EQ(scene.scheduler().RunningCount(ticker), 0u);
}

TEST_F(Routines, RoutinesAndCallsDieWithTheirObject) {
  // Under the address sanitizer a resumed routine or call of a freed component is an error.
  ticker->StartRoutine(ticker->EveryFrame(100));
  ticker->CallLater(0.5f, &Ticker::Initalize);
  EXPECT_EQ(scene.scheduler().RunningCount(ticker), 1u);
  const void* key = ticker;
  scene.Destroy(ticker->object());
  ticker = nullptr;
  Frames(1);  // the object leaves at the end of this frame
  EXPECT_EQ(scene.scheduler().RunningCount(key), 0u);
  Frames(10);
  EXPECT_TRUE(scene.AllObjects().empty());
}

TEST(RoutineTeardown, ARoutineStillWaitingEndsBeforeItsComponentWhenTheSceneGoes) {
  // Under the address sanitizer, letting the routine go after its component is an error.
  int released = 0;
  {
    SimulatedClock clock;
    Scene scene;
    scene.SetClock(&clock);
    auto& ticker = scene.CreateObject("t").AddComponent<Ticker>();
    ticker.StartRoutine(ticker.HoldsUntilReleased(&released));
    scene.RunFrame(0.1f);
  }
  EXPECT_EQ(released, 1);
}

TEST_F(Routines, DelayedCallRunsOnceAfterItsTime) {
  Frames(1);
  ticker->CallLater(0.7f, &Ticker::Initalize);
  Frames(6);
  EXPECT_EQ(ticker->calls, 0);
  Frames(1);
  EXPECT_EQ(ticker->calls, 1);
  Frames(10);
  EXPECT_EQ(ticker->calls, 1);
}

TEST_F(Routines, ZeroDelayCallWaitsForTheNextFrame) {
  Frames(1);
  ticker->CallLater(0.0f, &Ticker::Initalize);
  EXPECT_EQ(ticker->calls, 0);
  Frames(1);
  EXPECT_EQ(ticker->calls, 1);
}

}  // namespace
}  // namespace engine
