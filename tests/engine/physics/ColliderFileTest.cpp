// Colliders come from scene files with their shape, points and trigger flag, and take part in
// overlaps as read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentTypes.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "tests/engine/physics/PhysicsTestScene.hpp"

namespace engine {
namespace {

// Loads three objects with colliders from JSON, runs one frame and checks which overlaps are
// reported, then loads a second document to see its error name the field. The component types have
// to be registered before either load.
TEST(ColliderFile, PolygonAndTriggerReadFromData) {
  ContentTypes types;
  RegisterPhysicsTypes(types);
  types.RegisterComponent<testing::OverlapLog>();
  const auto document = nlohmann::json::parse(R"({"objects": [
    {"name": "Cell", "components": [
      {"type": "Collider", "fields": {"shape": "Polygon",
                                      "points": [[0, -0.5], [1, 0], [0, 0.5], [-1, 0]]}}]},
    {"name": "Next", "position": [1, 0.5, 0], "components": [
      {"type": "Collider", "fields": {"shape": "Polygon",
                                      "points": [[0, -0.5], [1, 0], [0, 0.5], [-1, 0]]}}]},
    {"name": "Mover", "position": [0.2, 0, -1], "components": [
      {"type": "Collider", "fields": {"size": [0.4, 0.2], "isTrigger": true}},
      {"type": "Body2D"}, {"type": "OverlapLog"}]}]})");
  testing::PhysicsTestScene t;
  const LoadResult loaded = LoadScene(t.scene, document, "cells.json", types, nullptr);
  ASSERT_TRUE(loaded) << loaded.Description();
  // The log is a plain pointer set by hand after loading, and it must be in place before the frame
  // that reports overlaps.
  t.scene.FindActive("Mover")->GetComponent<testing::OverlapLog>()->log = &t.log;
  const Collider& cell = *t.scene.FindActive("Cell")->GetComponent<Collider>();
  EXPECT_EQ(cell.shape, Collider::Shape::Polygon);
  ASSERT_EQ(cell.points.size(), 4u);
  EXPECT_EQ(cell.points[1], (Vec2{1, 0}));
  // Mover's box reaches from 0 to 0.4 across and from -0.1 to 0.1 up, inside Cell's diamond. It
  // also meets the bounding box of Next, but its nearest corner, 0.4,0.1, lies outside that
  // diamond, so no second line shows that the polygon itself is tested. Mover's different depth
  // does not matter.
  EXPECT_EQ(t.Frame(), (std::vector<std::string>{"1 stay Mover<-Cell"}));

  // The second point has one coordinate instead of two, which fails the whole load.
  const auto bad = nlohmann::json::parse(R"({"objects": [{"name": "Bad", "components": [
    {"type": "Collider", "fields": {"points": [[0, 1], [2]]}}]}]})");
  const LoadResult failed = LoadScene(t.scene, bad, "bad.json", types, nullptr);
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.Description().find("Collider.points"), std::string::npos)
      << failed.Description();
}

}  // namespace
}  // namespace engine
