// Sleeping components skip their frame ticks until a moment of the scene's clock, and must wake
// at once for everything that could change them: their moment, Wake(), the component they
// watch, and every way of no longer ticking. Woken ones tick at their place in creation order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// 100 ms a step. The naps below are chosen against it: one of 250 ms ends between the second and
// the third frame after the one it began in, so the third is the first that can wake it.
constexpr float kFrame = 0.1f;

// Journals its ticks and wakes; after a tick it sleeps for `nap` (when set), watching `watched`.
class Sleeper : public ComponentOf<Sleeper> {
 public:
  static constexpr const char* kTypeName = "Sleeper";
  Sleeper(Journal& journal, std::string tag) : journal_(&journal), tag_(std::move(tag)) {}
  template <class V>
  void Fields(V&) {}
  void OnFrame() override {
    journal_->push_back(tag_ + ":frame");
    // Emptied before it is called, so an action runs in one tick only, and it runs before the
    // sleeper can fall asleep in that tick.
    if (action) std::exchange(action, nullptr)();
    // A nap that stays set sends the sleeper back to sleep at every tick. The tests therefore zero
    // `nap` once it sleeps, which does not touch the moment already handed over.
    if (nap.Ticks() > 0) SleepUntil(scene().Now() + nap, watched);
  }
  void OnWake() override {
    journal_->push_back(tag_ + ":wake");
    // Taken during the wake itself, so it shows which step the scene counts as the sleeper's last
    // at that point.
    woken_at = scene().TickedNow(*this);
  }
  TimeSpan nap;
  const Component* watched = nullptr;
  std::function<void()> action;
  DateTime woken_at;

 private:
  Journal* journal_;
  std::string tag_;
};

class Watched : public ComponentOf<Watched> {
 public:
  static constexpr const char* kTypeName = "Watched";
  template <class V>
  void Fields(V&) {}
};

class Sleeping : public ::testing::Test {
 protected:
  Sleeping() { scene.SetClock(&clock); }
  Sleeper& Add(const std::string& tag) {
    return scene.CreateObject(tag).AddComponent<Sleeper>(journal, tag);
  }
  // Returns what this one frame journaled; wakes caused between frames are dropped by the clearing
  // first.
  Journal Frame() {
    journal.clear();
    scene.RunFrame(kFrame);
    return journal;
  }
  SimulatedClock clock;
  Scene scene;
  Journal journal;
};

TEST_F(Sleeping, SleeperTicksAgainInTheFirstFrameItsMomentHasCome) {
  Sleeper& a = Add("a");
  Sleeper& b = Add("b");
  Add("c");
  EXPECT_EQ(Frame(), (Journal{"a:frame", "b:frame", "c:frame"}));
  b.nap = TimeSpan::FromMilliseconds(300);  // until the clock of the fourth frame from here
  EXPECT_EQ(Frame(), (Journal{"a:frame", "b:frame", "c:frame"}));
  b.nap = TimeSpan();
  EXPECT_TRUE(b.Asleep());
  EXPECT_FALSE(a.Asleep());
  EXPECT_EQ(Frame(), (Journal{"a:frame", "c:frame"}));
  EXPECT_EQ(Frame(), (Journal{"a:frame", "c:frame"}));
  // Read before the frame moves the clock on: this is the step 200 ms into the nap, the last one b
  // slept through.
  const DateTime before_wake = clock.Now();
  // Exactly at its moment it wakes first, then ticks in its place.
  EXPECT_EQ(Frame(), (Journal{"b:wake", "a:frame", "b:frame", "c:frame"}));
  EXPECT_EQ(b.woken_at, before_wake) << "woken before its turn: the last step it slept through";
  EXPECT_FALSE(b.Asleep());
  EXPECT_EQ(Frame(), (Journal{"a:frame", "b:frame", "c:frame"}));
}

TEST_F(Sleeping, EverythingThatCouldChangeASleeperWakesIt) {
  // `at_change` is compared before another frame runs, so a wake listed there has to happen inside
  // the change itself. `next_frame` then tells whether the component still ticks.
  struct Case {
    const char* what;
    std::function<void(Sleeper&, Watched&, Scene&)> change;  // between frames
    Journal at_change;
    Journal next_frame;
  };
  const std::vector<Case> cases = {
      {"Wake()", [](Sleeper& s, Watched&, Scene&) { s.Wake(); }, {"s:wake"}, {"s:frame"}},
      {"the watched component switched off",
       [](Sleeper&, Watched& w, Scene&) { w.SetEnabled(false); },
       {"s:wake"},
       {"s:frame"}},
      {"the watched component reports a change",
       [](Sleeper&, Watched& w, Scene&) { w.ReportChanged(); },
       {"s:wake"},
       {"s:frame"}},
      {"switched off: it wakes and no longer ticks",
       [](Sleeper& s, Watched&, Scene&) { s.SetEnabled(false); },
       {"s:wake"},
       {}},
      {"its object deactivated",
       [](Sleeper& s, Watched&, Scene&) { s.object().SetActive(false); },
       {"s:wake"},
       {}},
      {"removed",
       [](Sleeper& s, Watched&, Scene&) { s.object().RemoveComponent(s); },
       {"s:wake"},
       {}},
      {"its object moved under another parent: still ticking, still asleep",
       [](Sleeper& s, Watched&, Scene& scene) { s.object().SetParent(&scene.CreateObject("p")); },
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own clock, scene and journal, hiding the fixture's, so a removed or
    // switched-off component does not carry over to the next case.
    SimulatedClock clock;
    Scene scene;
    scene.SetClock(&clock);
    Journal journal;
    Watched& watched = scene.CreateObject("w").AddComponent<Watched>();
    Sleeper& s = scene.CreateObject("s").AddComponent<Sleeper>(journal, "s");
    // Far longer than the two frames run here, so a wake can come only from the change and not
    // from the clock.
    s.nap = TimeSpan::FromHours(1);
    s.watched = &watched;
    scene.RunFrame(kFrame);
    s.nap = TimeSpan();
    journal.clear();
    c.change(s, watched, scene);
    EXPECT_EQ(journal, c.at_change);
    journal.clear();
    scene.RunFrame(kFrame);
    EXPECT_EQ(journal, c.next_frame);
  }
}

TEST_F(Sleeping, DestroyedWhileAsleepItLeavesTheQueue) {
  Sleeper& a = Add("a");
  Sleeper& b = Add("b");
  Watched& watched = scene.CreateObject("w").AddComponent<Watched>();
  // The moment lies between the second and the third frame after the next one. Both wakes expected
  // below come before it, so neither can be the work of the clock.
  a.nap = b.nap = TimeSpan::FromMilliseconds(250);
  a.watched = b.watched = &watched;
  Frame();
  a.nap = b.nap = TimeSpan();
  scene.Destroy(a.object());
  EXPECT_EQ(Frame(), (Journal{"a:wake"})) << "it wakes as it leaves, at the end of the frame";
  scene.Destroy(watched.object());
  // The watched object leaves at the end of the frame, after the ticks, so b wakes here but ticks
  // only in the next frame.
  EXPECT_EQ(Frame(), (Journal{"b:wake"})) << "what it watched left";
  EXPECT_EQ(Frame(), (Journal{"b:frame"}));
  EXPECT_EQ(Frame(), (Journal{"b:frame"})) << "the moment a kept passes with a gone";
}

TEST_F(Sleeping, ManyWakingOnOneFrameTickInCreationOrderAmongTheAwake) {
  std::vector<Sleeper*> all;
  Journal order;
  for (int i = 0; i < 60; ++i) {
    const std::string tag = (i % 3 == 0 ? "awake" : "asleep") + std::to_string(i);
    all.push_back(&Add(tag));
    order.push_back(tag + ":frame");
    // Two of every three sleep, 40 of the 60. Their 150 ms skip one frame and end in the one
    // after.
    if (i % 3 != 0) all.back()->nap = TimeSpan::FromMilliseconds(150);
  }
  Frame();
  for (Sleeper* s : all) s->nap = TimeSpan();
  Journal awake_only;
  for (const std::string& e : order) {
    if (e.starts_with("awake")) awake_only.push_back(e);
  }
  EXPECT_EQ(Frame(), awake_only);
  Journal ticks;
  for (const std::string& e : Frame()) {
    // Wakes are journaled in the same frame; they are filtered out because only the order of the
    // ticks is compared here.
    if (e.ends_with(":frame")) ticks.push_back(e);
  }
  EXPECT_EQ(ticks, order);
}

// Sleeps that end early leave their places in the queue behind; those of components that are
// gone must never be looked at, and the ones still asleep wake on time.
TEST_F(Sleeping, ManySleepsEndingEarlyLeaveNothingBehind) {
  std::vector<Sleeper*> destroyed, woken, kept;
  for (int i = 0; i < 300; ++i) {
    // Appended: GCC 12's optimiser reports "s" + a temporary as an overlapping copy.
    Sleeper& s = Add(std::string("s").append(std::to_string(i)));
    // Three groups of 100. The destroyed and the woken would sleep 250 ms, to the third frame
    // after the first; the kept sleep 450 ms, to the fifth.
    s.nap = TimeSpan::FromMilliseconds(i % 3 == 2 ? 450 : 250);
    (i % 3 == 0 ? destroyed : i % 3 == 1 ? woken : kept).push_back(&s);
  }
  Frame();
  for (Sleeper* s : woken) s->nap = TimeSpan();
  for (Sleeper* s : kept) s->nap = TimeSpan();
  for (Sleeper* s : destroyed) scene.Destroy(s->object());
  // These wakes are journaled now, and the next `Frame()` clears them.
  for (Sleeper* s : woken) s->Wake();
  Frame();  // the destroyed leave, the woken tick
  const auto ticks = [](const Journal& j) {
    return std::count_if(j.begin(), j.end(),
                         [](const std::string& e) { return e.ends_with(":frame"); });
  };
  // The size counts wakes as well as ticks, so a wake from a destroyed or a kept sleeper would
  // also break these three checks.
  EXPECT_EQ(Frame().size(), woken.size()) << "the kept still sleep";
  EXPECT_EQ(Frame().size(), woken.size()) << "past the moment the destroyed would have woken";
  EXPECT_EQ(Frame().size(), woken.size());
  const Journal at_moment = Frame();
  // Ticks are counted apart here, since the kept journal a wake and a tick each: 100 woken and 100
  // kept make 200 ticks.
  EXPECT_EQ(ticks(at_moment), static_cast<long>(woken.size() + kept.size()));
  for (Sleeper* s : kept) EXPECT_FALSE(s->Asleep());
}

TEST_F(Sleeping, TickedNowIsTheLastStepWhoseTurnHasCome) {
  Sleeper& before = Add("before");
  Sleeper& sleeper = Add("sleeper");
  Sleeper& after = Add("after");
  // Asleep through the whole test, so the times below come from its place in creation order,
  // between the other two, and not from a tick of its own.
  sleeper.nap = TimeSpan::FromHours(1);
  Frame();
  const DateTime last_step = clock.Now();
  EXPECT_EQ(scene.TickedNow(sleeper), last_step) << "between frames";
  DateTime seen_before, seen_after;
  before.action = [&] { seen_before = scene.TickedNow(sleeper); };
  after.action = [&] { seen_after = scene.TickedNow(sleeper); };
  Frame();
  EXPECT_EQ(seen_before, last_step) << "its turn has not come yet in this step";
  EXPECT_EQ(seen_after, clock.Now()) << "its turn has passed";
  EXPECT_EQ(scene.TickedNow(sleeper), clock.Now());
}

TEST_F(Sleeping, SleepingAgainMovesTheMomentAndACopyStartsAwake) {
  Sleeper& s = Add("s");
  s.nap = TimeSpan::FromHours(1);
  Frame();
  journal.clear();
  // Replaces the hour with a moment 50 ms away, which the next frame passes; under the old moment
  // that frame would journal nothing.
  s.SleepUntil(clock.Now() + TimeSpan::FromMilliseconds(50));
  EXPECT_TRUE(journal.empty()) << "a new moment is no wake";
  s.nap = TimeSpan();
  EXPECT_EQ(Frame(), (Journal{"s:wake", "s:frame"}));
  s.nap = TimeSpan::FromHours(1);
  Frame();
  // Zeroed before the copy is made, so no nap is pending that could send the copy to sleep at its
  // first tick.
  s.nap = TimeSpan();
  ASSERT_TRUE(s.Asleep());
  Sleeper& copy = *scene.Copy(s.object()).GetComponent<Sleeper>();
  EXPECT_FALSE(copy.Asleep());
  journal.clear();
  scene.RunFrame(kFrame);  // the copy's first frame
  // The original still has most of its hour to sleep, so the single tick can only be the copy's.
  EXPECT_EQ(Frame(), (Journal{"s:frame"})) << "the copy journals under the same tag";
}

}  // namespace
}  // namespace engine
