#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/PhysicsTestScene.hpp"

namespace engine {
namespace {

using testing::PhysicsTestScene;
using Log = std::vector<std::string>;

bool Contains(const Log& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}
int Count(const Log& log, const std::string& needle) {
  int n = 0;
  for (const std::string& line : log) n += line.find(needle) != std::string::npos ? 1 : 0;
  return n;
}

// A trigger with a body dragged in 0.1 steps from the middle of cell A to the middle of the
// touching cell B: stays for A, then for both while it straddles the edge, then for B only;
// exactly one end, for A, in the frame it leaves A. Both sides hear every report.
TEST(OverlapReports, DragAcrossTwoTouchingCells) {
  PhysicsTestScene t;
  t.Tile("A", {0, 0, 0});
  t.Tile("B", {1, 0.5f, 0});  // shares A's upper right edge
  t.Tile("C", {2, 0, 0});     // touches A only at a corner
  SceneObject& mover = t.Box("M", {0, 0, -1}, {0.4f, 0.2f}, /*trigger=*/true, /*body=*/true);

  std::vector<Log> frames;
  for (int i = 0; i <= 10; ++i) {
    mover.transform().SetPosition({0.1f * i, 0.05f * i, -1});
    frames.push_back(t.Frame());
  }
  const Log& first = frames.front();
  EXPECT_EQ(first, (Log{"1 stay A<-M", "1 stay M<-A"}));
  EXPECT_EQ(frames.back(), (Log{"11 stay B<-M", "11 stay M<-B"}));

  int straddling = 0;
  int ends = 0;
  std::size_t end_frame = 0;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    const Log& log = frames[f];
    EXPECT_EQ(Count(log, "C"), 0) << "a corner neighbour is never touched";
    if (Count(log, "stay M<-A") == 1 && Count(log, "stay M<-B") == 1) ++straddling;
    if (Count(log, "end") > 0) {
      ++ends;
      end_frame = f;
      EXPECT_TRUE(Contains(log, std::to_string(f + 1) + " end M<-A"));
      EXPECT_TRUE(Contains(log, std::to_string(f + 1) + " end A<-M"));
      EXPECT_EQ(Count(log, "stay M<-A"), 0);
      EXPECT_EQ(Count(log, "end"), 2);
    }
  }
  EXPECT_GT(straddling, 0);
  EXPECT_EQ(ends, 1);
  // From the end on, only B is reported.
  for (std::size_t f = end_frame; f < frames.size(); ++f) {
    EXPECT_TRUE(Contains(frames[f], std::to_string(f + 1) + " stay M<-B"));
  }
  // A frame more in place repeats the stay, without a new end.
  EXPECT_EQ(t.Frame(), (Log{"12 stay B<-M", "12 stay M<-B"}));
}

// Which pairs are reported at all: at least one trigger and at least one body.
TEST(OverlapReports, OnlyPairsWithATriggerAndABody) {
  struct Case {
    const char* what;
    bool trigger_a, body_a, trigger_b, body_b;
    bool reported;
  };
  const Case cases[] = {
      {"trigger with body over a solid cell", true, true, false, false, true},
      {"solid with body over a trigger cell", false, true, true, false, true},
      {"trigger without body over a solid cell", true, false, false, false, false},
      {"two triggers, no body", true, false, true, false, false},
      {"two solids with bodies", false, true, false, true, false},
      {"two solids without bodies", false, false, false, false, false},
      {"two triggers with bodies", true, true, true, true, true},
  };
  for (const Case& c : cases) {
    PhysicsTestScene t;
    t.Box("A", {0, 0, 0}, {1, 1}, c.trigger_a, c.body_a);
    t.Box("B", {0.5f, 0, 0}, {1, 1}, c.trigger_b, c.body_b);
    const Log log = t.Frame();
    if (c.reported) {
      EXPECT_EQ(log, (Log{"1 stay A<-B", "1 stay B<-A"})) << c.what;
    } else {
      EXPECT_TRUE(log.empty()) << c.what;
    }
  }
}

// Every way a pair can stop: the end comes once, then nothing more.
TEST(OverlapReports, PairEndsOnceHoweverItStops) {
  struct Case {
    const char* what;
    std::function<void(SceneObject& mover, Scene& scene)> stop;
    bool end_in_same_frame;  // the change takes effect at the end of the frame
  };
  const Case cases[] = {
      {"moved away",
       [](SceneObject& m, Scene&) {
         m.transform().SetPosition({5, 5, 0});
       },
       false},
      {"collider switched off",
       [](SceneObject& m, Scene&) { m.GetComponent<Collider>()->SetEnabled(false); }, false},
      {"no longer a trigger",
       [](SceneObject& m, Scene&) { m.GetComponent<Collider>()->SetTrigger(false); }, false},
      {"body removed", [](SceneObject& m, Scene&) { m.RemoveComponent(*m.GetComponent<Body2D>()); },
       false},
      {"object deactivated", [](SceneObject& m, Scene&) { m.SetActive(false); }, false},
      {"collider removed",
       [](SceneObject& m, Scene&) { m.RemoveComponent(*m.GetComponent<Collider>()); }, false},
      {"object destroyed", [](SceneObject& m, Scene& s) { s.Destroy(m); }, true},
  };
  for (const Case& c : cases) {
    PhysicsTestScene t;
    t.Tile("Cell", {0, 0, 0});
    SceneObject& mover = t.Box("M", {0, 0, -1}, {0.4f, 0.2f}, true, true);
    ASSERT_EQ(t.Frame().size(), 2u) << c.what;
    c.stop(mover, t.scene);
    Log log = t.Frame();
    if (c.end_in_same_frame) {
      // Destroying takes effect at the end of the frame: the pair still stays in this
      // frame's step, then ends before the object leaves.
      EXPECT_EQ(log, (Log{"2 stay Cell<-M", "2 stay M<-Cell", "2 end Cell<-M", "2 end M<-Cell"}))
          << c.what;
    } else {
      EXPECT_EQ(log, (Log{"2 end Cell<-M", "2 end M<-Cell"})) << c.what;
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(t.Frame().empty()) << c.what;
  }
}

// A hook may destroy the object it is told about, or take its collider away; the pair ends
// once, at the end of that frame, and nothing is touched after it has gone (the sanitizers
// watch this one).
class TakeOtherAway : public ComponentOf<TakeOtherAway> {
 public:
  static constexpr const char* kTypeName = "TakeOtherAway";
  bool destroy = true;
  template <class V>
  void Fields(V&) {}
  void OnOverlapStay(Collider& other) override {
    if (destroy) {
      scene().Destroy(other.object());
    } else {
      other.object().RemoveComponent(other);
    }
  }
};

TEST(OverlapReports, HookTakingTheOtherAway) {
  for (bool destroy : {true, false}) {
    PhysicsTestScene t;
    SceneObject& cell = t.Tile("Cell", {0, 0, 0});
    cell.AddComponent<TakeOtherAway>().destroy = destroy;
    t.Box("M", {0, 0, -1}, {0.4f, 0.2f}, true, true);
    EXPECT_EQ(t.Frame(),
              (Log{"1 stay Cell<-M", "1 stay M<-Cell", "1 end Cell<-M", "1 end M<-Cell"}));
    EXPECT_EQ(t.scene.FindActive("M") == nullptr, destroy);
    EXPECT_TRUE(t.Frame().empty());
  }
}

TEST(OverlapReports, SwitchedOffComponentsAreToldAndTheScaleCounts) {
  PhysicsTestScene t;
  SceneObject& cell = t.Tile("Cell", {0, 0, 0});
  cell.GetComponent<testing::OverlapLog>()->SetEnabled(false);
  // 0.2 wide at scale 1 it would stop short of the cell's corner at x = 1.
  SceneObject& parent = t.scene.CreateObject("Parent");
  parent.transform().SetLocalScale({4, 4, 1});
  SceneObject& mover = t.Box("M", {1.3f, 0, -1}, {0.2f, 0.2f}, true, true);
  mover.SetParent(&parent);
  mover.transform().SetPosition({1.3f, 0, -1});
  EXPECT_EQ(t.Frame(), (Log{"1 stay Cell<-M", "1 stay M<-Cell"}));
  parent.transform().SetLocalScale({1, 1, 1});
  mover.transform().SetPosition({1.3f, 0, -1});
  EXPECT_EQ(t.Frame(), (Log{"2 end Cell<-M", "2 end M<-Cell"}));
}

// A world with no pair skips its step while nothing changes; every way a pair can begin
// still begins it in the frame after the change.
TEST(OverlapReports, AStillWorldWithNoPairSeesEveryChange) {
  struct Case {
    const char* what;
    // Sets the mover up apart from the cell (or unable to pair with it) ...
    std::function<void(SceneObject& mover)> apart;
    // ... and then lets it pair.
    std::function<void(SceneObject& mover, PhysicsTestScene& t)> pair;
  };
  const Case cases[] = {
      {"moved onto the cell",
       [](SceneObject& m) {
         m.transform().SetPosition({5, 5, -1});
       },
       [](SceneObject& m, PhysicsTestScene&) {
         m.transform().SetPosition({0, 0, -1});
       }},
      {"collider switched on",
       [](SceneObject& m) { m.GetComponent<Collider>()->SetEnabled(false); },
       [](SceneObject& m, PhysicsTestScene&) { m.GetComponent<Collider>()->SetEnabled(true); }},
      {"made a trigger", [](SceneObject& m) { m.GetComponent<Collider>()->SetTrigger(false); },
       [](SceneObject& m, PhysicsTestScene&) { m.GetComponent<Collider>()->SetTrigger(true); }},
      {"given a body", [](SceneObject& m) { m.RemoveComponent(*m.GetComponent<Body2D>()); },
       [](SceneObject& m, PhysicsTestScene&) { m.AddComponent<Body2D>(); }},
      {"object activated", [](SceneObject& m) { m.SetActive(false); },
       [](SceneObject& m, PhysicsTestScene&) { m.SetActive(true); }},
      {"shape grown",
       [](SceneObject& m) {
         m.transform().SetPosition({1.3f, 0, -1});
         m.GetComponent<Collider>()->size = {0.2f, 0.2f};
         m.GetComponent<Collider>()->ReportChanged();
       },
       [](SceneObject& m, PhysicsTestScene&) {
         m.GetComponent<Collider>()->size = {1, 0.2f};
         m.GetComponent<Collider>()->ReportChanged();
       }},
      {"another mover comes",
       [](SceneObject& m) {
         m.transform().SetPosition({5, 5, -1});
       },
       [](SceneObject&, PhysicsTestScene& t) {
         t.Box("N", {0, 0, -1}, {0.4f, 0.2f}, true, true);
       }},
  };
  for (const Case& c : cases) {
    PhysicsTestScene t;
    t.Tile("Cell", {0, 0, 0});
    SceneObject& mover = t.Box("M", {0, 0, -1}, {0.4f, 0.2f}, true, true);
    c.apart(mover);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(t.Frame().empty()) << c.what;
    c.pair(mover, t);
    const Log log = t.Frame();
    EXPECT_EQ(Count(log, "stay Cell<-"), 1) << c.what;
    EXPECT_EQ(log.size(), 2u) << c.what;
  }
}

}  // namespace
}  // namespace engine
