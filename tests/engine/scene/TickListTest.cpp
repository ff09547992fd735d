// The scene's lists of components due for ticks must follow every switch as it happens: a
// component switched, deactivated, moved under another parent, added or removed while a frame
// runs gets or loses its ticks at the same moment a walk over every component would.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes its ticks into the journal; its first tick runs `action` once.
class Ticker : public ComponentOf<Ticker> {
 public:
  static constexpr const char* kTypeName = "Ticker";
  Ticker(Journal& journal, std::string tag) : journal_(&journal), tag_(std::move(tag)) {}
  template <class V>
  void Fields(V&) {}
  void OnFrame() override {
    journal_->push_back(tag_ + ":frame");
    if (action) std::exchange(action, nullptr)();
  }
  void OnLateFrame() override { journal_->push_back(tag_ + ":late"); }
  std::function<void()> action;

 private:
  Journal* journal_;
  std::string tag_;
};

// Ticks through a base class that overrides the hook; the class itself overrides nothing.
class TickingBase : public Component {
 public:
  void OnFrame() override { ++ticks; }
  int ticks = 0;
};
class InheritsTicks : public ComponentOf<InheritsTicks, TickingBase> {
 public:
  static constexpr const char* kTypeName = "InheritsTicks";
  template <class V>
  void Fields(V&) {}
};

// Three tickers on objects a, b, c, made in that order, after their first frame.
struct ThreeTickers {
  ThreeTickers() {
    for (const char* tag : {"a", "b", "c"}) {
      tickers.push_back(&scene.CreateObject(tag).AddComponent<Ticker>(journal, tag));
    }
    scene.RunFrame(0.1f);
    journal.clear();
  }
  Journal Frame() {
    journal.clear();
    scene.RunFrame(0.1f);
    // Only frame ticks: the late ones mirror them.
    Journal frames;
    for (const std::string& e : journal) {
      if (e.ends_with(":frame")) frames.push_back(e);
    }
    return frames;
  }
  Journal journal;
  Scene scene;
  std::vector<Ticker*> tickers;
};

class TickLists : public ::testing::Test, protected ThreeTickers {};

TEST_F(TickLists, SwitchesDuringTheTickStepTakeEffectWhereTheWalkStands) {
  struct Case {
    const char* what;
    std::function<void(ThreeTickers&)> during_b;  // runs inside b's tick
    Journal this_frame;
    Journal next_frame;
  };
  const std::vector<Case> cases = {
      {"switching off one ahead stops it at once",
       [](ThreeTickers& t) { t.tickers[2]->SetEnabled(false); },
       {"a:frame", "b:frame"},
       {"a:frame", "b:frame"}},
      {"switching off one behind keeps this frame's tick",
       [](ThreeTickers& t) { t.tickers[0]->SetEnabled(false); },
       {"a:frame", "b:frame", "c:frame"},
       {"b:frame", "c:frame"}},
      {"deactivating the object ahead stops it at once",
       [](ThreeTickers& t) { t.tickers[2]->object().SetActive(false); },
       {"a:frame", "b:frame"},
       {"a:frame", "b:frame"}},
      {"removing one ahead stops it at once",
       [](ThreeTickers& t) { t.tickers[2]->object().RemoveComponent(*t.tickers[2]); },
       {"a:frame", "b:frame"},
       {"a:frame", "b:frame"}},
      {"a component added now waits for its first frame",
       [](ThreeTickers& t) { t.scene.CreateObject("d").AddComponent<Ticker>(t.journal, "d"); },
       {"a:frame", "b:frame", "c:frame"},
       {"a:frame", "b:frame", "c:frame", "d:frame"}},
      {"a destroyed object ticks until the frame ends",
       [](ThreeTickers& t) { t.scene.Destroy(t.tickers[2]->object()); },
       {"a:frame", "b:frame", "c:frame"},
       {"a:frame", "b:frame"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThreeTickers t;
    t.tickers[1]->action = [&] { c.during_b(t); };
    EXPECT_EQ(t.Frame(), c.this_frame);
    EXPECT_EQ(t.Frame(), c.next_frame);
  }
}

TEST_F(TickLists, SwitchedBackOnAheadOfTheWalkTicksInTheSameStep) {
  tickers[2]->SetEnabled(false);
  EXPECT_EQ(Frame(), (Journal{"a:frame", "b:frame"}));
  tickers[1]->action = [&] { tickers[2]->SetEnabled(true); };
  EXPECT_EQ(Frame(), (Journal{"a:frame", "b:frame", "c:frame"}));
  // And one switched back on behind the walk waits for the next frame, in creation order.
  tickers[0]->SetEnabled(false);
  tickers[1]->action = [&] { tickers[0]->SetEnabled(true); };
  EXPECT_EQ(Frame(), (Journal{"b:frame", "c:frame"}));
  EXPECT_EQ(Frame(), (Journal{"a:frame", "b:frame", "c:frame"}));
}

TEST_F(TickLists, ParentsDecideThroughActivationAndReparenting) {
  SceneObject& shelf = scene.CreateObject("shelf");
  shelf.SetActive(false);
  tickers[0]->object().SetParent(&shelf);
  EXPECT_EQ(Frame(), (Journal{"b:frame", "c:frame"})) << "under an inactive parent";
  shelf.SetActive(true);
  EXPECT_EQ(Frame(), (Journal{"a:frame", "b:frame", "c:frame"}));
  shelf.SetActive(false);
  tickers[0]->object().SetParent(nullptr);
  EXPECT_EQ(Frame(), (Journal{"a:frame", "b:frame", "c:frame"})) << "back at the root";
  // Switching a component that is off on an inactive object keeps it without ticks.
  tickers[0]->object().SetParent(&shelf);
  tickers[0]->SetEnabled(false);
  tickers[0]->SetEnabled(true);
  EXPECT_EQ(Frame(), (Journal{"b:frame", "c:frame"}));
}

TEST_F(TickLists, ComponentSwitchedOffBeforeItsFirstFrameStartsWhenSwitchedOn) {
  Ticker& late = scene.CreateObject("late").AddComponent<Ticker>(journal, "late");
  late.SetEnabled(false);
  EXPECT_EQ(Frame(), (Journal{"a:frame", "b:frame", "c:frame"}));
  EXPECT_FALSE(late.HadFirstFrame());
  late.SetEnabled(true);
  EXPECT_EQ(Frame(), (Journal{"a:frame", "b:frame", "c:frame", "late:frame"}));
  EXPECT_TRUE(late.HadFirstFrame());
}

TEST_F(TickLists, HookOverriddenInABaseClassTicks) {
  auto& inherits = scene.CreateObject("x").AddComponent<InheritsTicks>();
  scene.RunFrame(0.1f);
  scene.RunFrame(0.1f);
  EXPECT_EQ(inherits.ticks, 2);
}

TEST_F(TickLists, ATickThatThrowsReachesTheCallerAndTheNextFrameTicksAsSwitched) {
  // The page reports a failing frame; the walk it left behind must not keep anything stale.
  tickers[0]->action = [&] { tickers[0]->SetEnabled(false); };
  tickers[1]->action = [] { throw std::runtime_error("broken tick"); };
  EXPECT_THROW(Frame(), std::runtime_error);
  EXPECT_EQ(journal, (Journal{"a:frame", "b:frame"}));
  EXPECT_EQ(Frame(), (Journal{"b:frame", "c:frame"}));
  tickers[0]->SetEnabled(true);
  EXPECT_EQ(Frame(), (Journal{"a:frame", "b:frame", "c:frame"}));
}

}  // namespace
}  // namespace engine
