#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.hpp"
#include "tests/engine/physics/PhysicsTestScene.hpp"

namespace engine {
namespace {

std::vector<std::string> Names(const std::vector<Collider*>& hits) {
  std::vector<std::string> names;
  for (Collider* c : hits) names.push_back(c->object().name());
  return names;
}

// Topmost first as drawn: higher sorting order, then nearer (smaller z), then lower y, then
// later in scene order. Inactive objects and switched-off colliders are not found; colliders
// of objects without a sprite count as sorting order 0.
TEST(PointQuery, TopmostFirst) {
  testing::PhysicsTestScene t;
  auto box = [&](const char* name, Vec3 p, int sorting) -> SceneObject& {
    SceneObject& o = t.Box(name, p, {2, 2}, false, false);
    if (sorting != 0) o.AddComponent<SpriteRenderer>().SetSortingOrder(sorting);
    return o;
  };
  box("ground", {0, 0, 0}, 0);
  box("bed", {0, 0, 0}, 3);
  box("crop", {0, 0, 1}, 4);  // drawn above the bed although one unit behind it
  box("near", {0, 0, -1}, 0);
  box("lower", {0, -0.1f, 0}, 0);
  box("later", {0, 0, 0}, 0);
  box("far away", {9, 9, 0}, 9);
  box("hidden", {0, 0, -5}, 9).SetActive(false);
  box("off", {0, 0, -5}, 9).GetComponent<Collider>()->SetEnabled(false);
  SceneObject& child_sprite = box("stage holder", {0, 0, 0}, 0);
  t.scene.CreateObject("stage", &child_sprite).AddComponent<SpriteRenderer>().SetSortingOrder(2);

  EXPECT_EQ(Names(t.world->OverlapPoint(t.scene, {0.5f, 0.5f})),
            (std::vector<std::string>{"crop", "bed", "stage holder", "near", "lower", "later",
                                      "ground"}));
  EXPECT_EQ(t.world->FirstAt(t.scene, {0.5f, 0.5f})->object().name(), "crop");
  EXPECT_EQ(t.world->FirstAt(t.scene, {-50, 0}), nullptr);
  EXPECT_TRUE(t.world->OverlapPoint(t.scene, {-50, 0}).empty());
}

// The query sees the scene as it stands, before any physics step has run; a point on the
// edge two tiles share finds both.
TEST(PointQuery, CurrentPositionsAndSharedEdges) {
  testing::PhysicsTestScene t;
  t.Tile("A", {0, 0, 0});
  SceneObject& b = t.Tile("B", {10, 10, 0});
  b.transform().SetPosition({1, 0.5f, 0});
  EXPECT_EQ(Names(t.world->OverlapPoint(t.scene, {1, 0.5f})), (std::vector<std::string>{"B"}));
  EXPECT_EQ(Names(t.world->OverlapPoint(t.scene, {0.5f, 0.25f})),
            (std::vector<std::string>{"A", "B"}));  // the lower one is drawn in front
  SceneObject& ball = t.scene.CreateObject("ball");
  ball.transform().SetPosition({5, 0, 0});
  Collider& circle = ball.AddComponent<Collider>();
  circle.shape = Collider::Shape::Circle;
  circle.radius = 0.5f;
  circle.offset = {1, 0};
  EXPECT_EQ(Names(t.world->OverlapPoint(t.scene, {6.4f, 0})), (std::vector<std::string>{"ball"}));
  EXPECT_TRUE(t.world->OverlapPoint(t.scene, {5, 0}).empty());
}

}  // namespace
}  // namespace engine
