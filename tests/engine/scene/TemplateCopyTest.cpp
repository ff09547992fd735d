// Copying a template: the copy carries the template's current values and its handles point
// into the copy.
#include <gtest/gtest.h>

#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"

namespace engine {
namespace {

class Produce : public ComponentOf<Produce> {
 public:
  static constexpr const char* kTypeName = "Produce";
  std::int32_t Profit = 0;
  Ref<SceneObject> Stage;       // inside the tree
  Ref<Produce> Self;            // the component itself
  Ref<SceneObject> Outside;     // outside the tree: kept as it is
  RefList<SceneObject> Stages;  // a list of handles into the tree
  int created = 0;
  template <class V>
  void Fields(V& v) {
    v("Profit", Profit);
    v("Stage", Stage);
    v("Self", Self);
    v("Outside", Outside);
    v("Stages", Stages);
  }
  void OnCreate() override { ++created; }
};

TEST(TemplateCopy, CopiesCurrentValuesAndRemapsInnerHandles) {
  SimulatedClock clock;
  Scene scene;
  scene.SetClock(&clock);
  SceneObject& outside = scene.CreateObject("outside");

  // A template lives outside the scene and runs no hooks.
  SceneObject tmpl("Crop");
  SceneObject& stage = tmpl.CreateChild("Seeds");
  auto& produce = tmpl.AddComponent<Produce>();
  produce.Stage = Ref<SceneObject>(stage);
  produce.Self = Ref<Produce>(produce);
  produce.Outside = Ref<SceneObject>(outside);
  produce.Stages.items.push_back(Ref<SceneObject>(stage));
  produce.Profit = 7;  // written at run time, as the shop does
  EXPECT_EQ(produce.created, 0);

  SceneObject& copy = scene.Copy(tmpl, nullptr, Vec3{1, 2, -2});
  auto* copied = copy.GetComponent<Produce>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->Profit, 7);
  EXPECT_EQ(copied->created, 1) << "the copy's creation hook runs inside the copy";
  EXPECT_EQ(copy.transform().position(), (Vec3{1, 2, -2}));
  ASSERT_EQ(copy.children().size(), 1u);
  EXPECT_EQ(copied->Stage.get(), copy.children()[0].get());
  EXPECT_EQ(copied->Self.get(), copied);
  EXPECT_EQ(copied->Outside.get(), &outside);
  EXPECT_EQ(copied->Stages[0].get(), copy.children()[0].get());
  EXPECT_EQ(produce.Stage.get(), &stage) << "the template keeps its own handles";

  // Later template changes do not reach earlier copies; later copies carry them.
  produce.Profit = 9;
  EXPECT_EQ(copied->Profit, 7);
  EXPECT_EQ(scene.Copy(tmpl).GetComponent<Produce>()->Profit, 9);
}

TEST(TemplateCopy, CopyUnderAParentKeepsTheWorldPositionAsked) {
  SimulatedClock clock;
  Scene scene;
  scene.SetClock(&clock);
  SceneObject& terrain = scene.CreateObject("Terrain");
  terrain.transform().SetPosition({10, 0, 0});
  terrain.transform().SetLocalScale({2, 2, 1});
  SceneObject tile("Tile");
  SceneObject& copy = scene.Copy(tile, &terrain, Vec3{3, 1.5f, 0});
  EXPECT_EQ(copy.parent(), &terrain);
  EXPECT_EQ(copy.transform().position(), (Vec3{3, 1.5f, 0}));
  EXPECT_EQ(copy.transform().localPosition(), (Vec3{-3.5f, 0.75f, 0}));
}

TEST(TemplateCopy, ComponentRemovedThisFrameIsNotCopied) {
  SimulatedClock clock;
  Scene scene;
  scene.SetClock(&clock);
  SceneObject& live = scene.CreateObject("Crop");
  live.RemoveComponent(live.AddComponent<Produce>());
  SceneObject& copy = scene.Copy(live);
  EXPECT_EQ(copy.GetComponent<Produce>(), nullptr);
  EXPECT_TRUE(copy.components().empty());
}

}  // namespace
}  // namespace engine
