// The frame gate: after a frame in which nothing happened the scene passes the frames before
// the soonest moment anything can change. Every kind of waiting (a sleeper, an idle tick's
// moment, a routine on game or wall time, a delayed call) must come out on the same frame with
// the same time as when every frame runs, and anything that stirs the scene (a tick that is not
// idle, a move or a pause from outside, a routine waiting a frame, a busy system) must keep the
// next frame running.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/routine/Routine.hpp"
#include "engine/scene/FrameSystem.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

constexpr float kFrame = 1.0f / 60;
constexpr int kFrames = 600;

std::string At(const Scene& scene, const std::string& what) {
  return what + "@" + std::to_string(scene.time().frame);
}

// A tick that has nothing to do until `until` of the clock, says so, and notes the frame in
// which it finds its moment came (then it waits `again` more).
class Timer : public ComponentOf<Timer> {
 public:
  static constexpr const char* kTypeName = "Timer";
  template <class V>
  void Fields(V&) {}
  void OnFrame() override {
    if (scene().Now() >= until) {
      journal->push_back(At(scene(), "timer"));
      until = scene().Now() + again;
      return;
    }
    TickIdle(until);
  }
  Journal* journal = nullptr;
  DateTime until;
  TimeSpan again = TimeSpan::FromSeconds(1.5);
};

// A tick that is always idle and never waits for a moment of its own.
class Still : public ComponentOf<Still> {
 public:
  static constexpr const char* kTypeName = "Still";
  template <class V>
  void Fields(V&) {}
  void OnFrame() override { TickIdle(); }
};

// A tick that does not say it is idle: every frame runs.
class Restless : public ComponentOf<Restless> {
 public:
  static constexpr const char* kTypeName = "Restless";
  template <class V>
  void Fields(V&) {}
  void OnFrame() override {}
};

// Sleeps for `nap` after each tick and notes each wake.
class Napper : public ComponentOf<Napper> {
 public:
  static constexpr const char* kTypeName = "Napper";
  template <class V>
  void Fields(V&) {}
  void OnFrame() override {
    journal->push_back(At(scene(), "tick"));
    SleepUntil(scene().Now() + nap);
  }
  Journal* journal = nullptr;
  TimeSpan nap = TimeSpan::FromSeconds(2.25);
};

// Owns routines and delayed calls that note when they run.
class Waiter : public ComponentOf<Waiter> {
 public:
  static constexpr const char* kTypeName = "Waiter";
  template <class V>
  void Fields(V&) {}
  Routine EverySeconds(float seconds) {
    for (int i = 0; i < 4; ++i) {
      co_await Seconds{seconds};
      journal->push_back(At(scene(), "seconds"));
    }
  }
  Routine EveryMilliseconds(int ms) {
    for (int i = 0; i < 4; ++i) {
      co_await Milliseconds{ms};
      journal->push_back(At(scene(), "ms"));
    }
  }
  Routine FramesFor(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    journal->push_back(At(scene(), "frames"));
  }
  void Called() { journal->push_back(At(scene(), "call")); }
  Journal* journal = nullptr;
};

// A frame system whose own state may keep frames running.
class System : public FrameSystem {
 public:
  bool Settled() const override { return settled; }
  bool settled = true;
};

struct Played {
  Journal journal;
  std::int64_t skipped = 0;
  std::int64_t frame = 0;
  double time = 0;
  DateTime clock;
};

// Plays `frames` frames of a scene made by `setup`, gated or with every frame run; `between`
// is called before each frame (with its number) to stir the scene from outside.
Played Play(bool gated, const std::function<void(Scene&, Journal&)>& setup,
            const std::function<void(Scene&, int)>& between = {}, int frames = kFrames) {
  Played run;
  SimulatedClock clock;
  Scene scene;
  scene.SetClock(&clock);
  setup(scene, run.journal);
  for (int i = 0; i < frames; ++i) {
    if (between) between(scene, i);
    if (!gated || !scene.SkipFrame(kFrame)) scene.RunFrame(kFrame);
  }
  run.skipped = scene.framesSkipped();
  run.frame = scene.time().frame;
  run.time = scene.time().time;
  run.clock = clock.Now();
  return run;
}

struct Case {
  const char* name;
  std::function<void(Scene&, Journal&)> setup;
  // Whether most frames can be passed.
  bool passes;
};

TEST(FrameGate, EveryKindOfWaitComesOutOnTheSameFrameAsWhenEveryFrameRuns) {
  const Case cases[] = {
      {"an idle tick with a moment of its own",
       [](Scene& s, Journal& j) {
         Timer& t = s.CreateObject("timer").AddComponent<Timer>();
         t.journal = &j;
         t.until = s.Now() + TimeSpan::FromSeconds(1.2);
       },
       true},
      {"a sleeper",
       [](Scene& s, Journal& j) {
         s.CreateObject("still").AddComponent<Still>();
         s.CreateObject("napper").AddComponent<Napper>().journal = &j;
       },
       true},
      {"a routine waiting on game time",
       [](Scene& s, Journal& j) {
         Waiter& w = s.CreateObject("waiter").AddComponent<Waiter>();
         w.journal = &j;
         w.StartRoutine(w.EverySeconds(0.7f));
       },
       true},
      {"a routine waiting on the clock",
       [](Scene& s, Journal& j) {
         Waiter& w = s.CreateObject("waiter").AddComponent<Waiter>();
         w.journal = &j;
         w.StartRoutine(w.EveryMilliseconds(1100));
       },
       true},
      {"a delayed call",
       [](Scene& s, Journal& j) {
         Waiter& w = s.CreateObject("waiter").AddComponent<Waiter>();
         w.journal = &j;
         w.CallLater(3.3f, &Waiter::Called);
       },
       true},
      {"a routine waiting frames",
       [](Scene& s, Journal& j) {
         Waiter& w = s.CreateObject("waiter").AddComponent<Waiter>();
         w.journal = &j;
         w.StartRoutine(w.FramesFor(kFrames - 1));
       },
       false},
      {"a tick that is not idle",
       [](Scene& s, Journal& j) {
         s.CreateObject("restless").AddComponent<Restless>();
         Timer& t = s.CreateObject("timer").AddComponent<Timer>();
         t.journal = &j;
         t.until = s.Now() + TimeSpan::FromSeconds(1.2);
       },
       false},
      {"a system that has not settled",
       [](Scene& s, Journal& j) {
         s.AddService(std::make_unique<System>()).settled = false;
         Timer& t = s.CreateObject("timer").AddComponent<Timer>();
         t.journal = &j;
         t.until = s.Now() + TimeSpan::FromSeconds(1.2);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Played every = Play(false, c.setup);
    const Played gated = Play(true, c.setup);
    EXPECT_FALSE(every.journal.empty());
    EXPECT_EQ(gated.journal, every.journal);
    EXPECT_EQ(gated.frame, every.frame);
    EXPECT_EQ(gated.time, every.time);
    EXPECT_EQ(gated.clock, every.clock);
    if (c.passes) {
      EXPECT_GT(gated.skipped, kFrames * 9 / 10);
    } else {
      EXPECT_EQ(gated.skipped, 0);
    }
  }
}

TEST(FrameGate, WhatStirsTheSceneFromOutsideRunsTheNextFrame) {
  struct Stir {
    const char* name;
    std::function<void(Scene&)> stir;
  };
  const Stir stirs[] = {
      {"a move",
       [](Scene& s) {
         Transform& t = s.roots().front()->transform();
         t.SetPosition(t.position() + Vec3{1, 0, 0});
       }},
      {"a component switched",
       [](Scene& s) {
         Component& c = *s.roots().front()->GetComponent<Still>();
         c.SetEnabled(!c.enabled());
       }},
      {"a pause", [](Scene& s) { s.SendPause(true); }},
      {"a delayed call made",
       [](Scene& s) {
         auto* still = s.roots().front()->GetComponent<Still>();
         s.scheduler().CallLater(still, still->lifetime(), 100, [] {});
       }},
      {"a system no longer settled", [](Scene& s) { s.Service<System>()->settled = false; }},
  };
  for (const Stir& stir : stirs) {
    SCOPED_TRACE(stir.name);
    SimulatedClock clock;
    Scene scene;
    scene.SetClock(&clock);
    scene.AddService(std::make_unique<System>());
    scene.CreateObject("still").AddComponent<Still>();
    scene.RunFrame(kFrame);
    scene.RunFrame(kFrame);
    ASSERT_TRUE(scene.Settled());
    ASSERT_TRUE(scene.SkipFrame(kFrame));
    stir.stir(scene);
    EXPECT_FALSE(scene.Settled());
    const std::int64_t frame = scene.time().frame;
    EXPECT_FALSE(scene.SkipFrame(kFrame));
    EXPECT_EQ(scene.time().frame, frame) << "a refused pass keeps the time";
  }
}

TEST(FrameGate, ATickThatWorksKeepsFramesRunningUntilItIsIdleAgain) {
  // A timer due every 1.5 s is idle in between: the frames that follow the one it worked in
  // run until it says it is idle again, and the journal is that of every frame run.
  const auto setup = [](Scene& s, Journal& j) {
    Timer& t = s.CreateObject("timer").AddComponent<Timer>();
    t.journal = &j;
    t.until = s.Now();
  };
  // The scene is stirred now and then from outside; each time the frame after it runs.
  const auto between = [](Scene& s, int i) {
    if (i % 97 == 50) s.roots().front()->transform().SetPosition({static_cast<float>(i), 0, 0});
  };
  const Played every = Play(false, setup, between);
  const Played gated = Play(true, setup, between);
  EXPECT_EQ(gated.journal, every.journal);
  EXPECT_EQ(gated.clock, every.clock);
  EXPECT_GE(every.journal.size(), 6u);
  // Run: the first two frames, two around each timer and one after each stir.
  EXPECT_LT(gated.skipped, kFrames - 2 - 7);
  EXPECT_GT(gated.skipped, kFrames - 40);
}

}  // namespace
}  // namespace engine
