// The physics world keeps its own list of colliders and looks again only at objects that
// changed: every way a collider can change must reach it, through its own object or any parent,
// between steps and without one (point queries read the scene as it stands).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestScene.hpp"

namespace engine {
namespace {

using testing::PhysicsTestScene;
using Log = std::vector<std::string>;

// A box collider "probe" at (0, 0) on a child of "holder"; the point (0, 0) is under it.
struct Holder : PhysicsTestScene {
  Holder() {
    holder = &scene.CreateObject("holder");
    probe_object = &holder->CreateChild("probe");
    probe = &probe_object->AddComponent<Collider>();
  }
  std::vector<std::string> NamesAt(Vec2 point) const {
    std::vector<std::string> names;
    for (Collider* c : world->OverlapPoint(scene, point)) names.push_back(c->object().name());
    return names;
  }
  SceneObject* holder;
  SceneObject* probe_object;
  Collider* probe;
};

TEST(ColliderRegistry, EveryChangeReachesPointQueriesAtOnce) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<void(Holder&)> change;
    Names at_origin;
    Names at_three;  // at (3, 0)
  };
  const std::vector<Case> cases = {
      {"nothing changes", [](Holder&) {}, {"probe"}, {}},
      {"the object moves",
       [](Holder& h) {
         h.probe_object->transform().SetPosition({3, 0, 0});
       },
       {},
       {"probe"}},
      {"its parent moves",
       [](Holder& h) {
         h.holder->transform().SetLocalPosition({3, 0, 0});
       },
       {},
       {"probe"}},
      {"its parent grows",
       [](Holder& h) {
         h.holder->transform().SetLocalScale({8, 8, 1});
       },
       {"probe"},
       {"probe"}},
      {"switched off", [](Holder& h) { h.probe->SetEnabled(false); }, {}, {}},
      {"its parent is deactivated", [](Holder& h) { h.holder->SetActive(false); }, {}, {}},
      {"put under an inactive parent",
       [](Holder& h) {
         SceneObject& shelf = h.scene.CreateObject("shelf");
         shelf.SetActive(false);
         h.probe_object->SetParent(&shelf);
       },
       {},
       {}},
      {"removed", [](Holder& h) { h.probe_object->RemoveComponent(*h.probe); }, {}, {}},
      {"its shape is edited and reported",
       [](Holder& h) {
         h.probe->size = {8, 1};
         h.probe->ReportChanged();
       },
       {"probe"},
       {"probe"}},
      {"a second collider joins at (3, 0)",
       [](Holder& h) {
         SceneObject& other = h.scene.CreateObject("other");
         other.transform().SetPosition({3, 0, 0});
         other.AddComponent<Collider>();
       },
       {"probe"},
       {"other"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Holder h;
    h.Frame();  // the world has seen the scene as it was
    c.change(h);
    EXPECT_EQ(h.NamesAt({0, 0}), c.at_origin) << "before the next step";
    EXPECT_EQ(h.NamesAt({3, 0}), c.at_three);
    h.Frame();
    EXPECT_EQ(h.NamesAt({0, 0}), c.at_origin) << "after the next step";
  }
}

TEST(ColliderRegistry, SwitchedBackOnOrReactivatedCollidersReturn) {
  Holder h;
  h.Frame();
  h.probe->SetEnabled(false);
  h.holder->SetActive(false);
  h.Frame();
  h.probe->SetEnabled(true);
  EXPECT_TRUE(h.NamesAt({0, 0}).empty()) << "still under an inactive parent";
  h.holder->SetActive(true);
  EXPECT_EQ(h.NamesAt({0, 0}), std::vector<std::string>{"probe"});
  EXPECT_EQ(h.world->liveColliders(), 1u);
}

TEST(ColliderRegistry, DestroyedCollidersLeaveTheWorldAndNewOnesAtTheirAddressAreNew) {
  Holder h;
  for (int round = 0; round < 20; ++round) {
    SceneObject& o = h.scene.CreateObject("temporary");
    o.transform().SetPosition({5, 5, 0});
    o.AddComponent<Collider>();
    EXPECT_EQ(h.NamesAt({5, 5}), std::vector<std::string>{"temporary"});
    h.scene.Destroy(o);
    h.Frame();
    EXPECT_TRUE(h.NamesAt({5, 5}).empty());
  }
  EXPECT_EQ(h.world->liveColliders(), 1u);
}

TEST(ColliderRegistry, ABodyGainedOrLostStartsOrStopsTheReports) {
  PhysicsTestScene t;
  t.Tile("cell", {0, 0, 0});
  SceneObject& mover = t.Box("M", {0, 0, -1}, {0.4f, 0.2f}, /*trigger=*/true, /*body=*/false);
  EXPECT_EQ(t.Frame(), Log{}) << "a trigger over a cell without a body";
  Body2D& body = mover.AddComponent<Body2D>();
  EXPECT_EQ(t.Frame(), (Log{"2 stay cell<-M", "2 stay M<-cell"}));
  mover.RemoveComponent(body);  // no longer counts, though it leaves at the end of the frame
  EXPECT_EQ(t.Frame(), (Log{"3 end cell<-M", "3 end M<-cell"}));
  EXPECT_EQ(t.Frame(), Log{});
  // A trigger that stops being one ends its pair; becoming one again starts it.
  mover.AddComponent<Body2D>();
  EXPECT_EQ(t.Frame(), (Log{"5 stay cell<-M", "5 stay M<-cell"}));
  mover.GetComponent<Collider>()->SetTrigger(false);
  EXPECT_EQ(t.Frame(), (Log{"6 end cell<-M", "6 end M<-cell"}));
  mover.GetComponent<Collider>()->SetTrigger(true);
  EXPECT_EQ(t.Frame(), (Log{"7 stay cell<-M", "7 stay M<-cell"}));
}

TEST(ColliderRegistry, CollidersMadeBeforeTheWorldAreFound) {
  Scene scene;
  SceneObject& early = scene.CreateObject("early");
  early.AddComponent<Collider>();
  auto& world = scene.AddService(std::make_unique<PhysicsWorld>());
  ASSERT_EQ(world.FirstAt(scene, {0, 0}), early.GetComponent<Collider>());
}

}  // namespace
}  // namespace engine
