#include <gtest/gtest.h>

#include "engine/physics/ColliderGeometry.hpp"
#include "tests/engine/physics/PhysicsTestScene.hpp"

namespace engine {
namespace {

struct ShapeCase {
  Collider::Shape shape;
  Vec3 position;
  Vec2 size{1, 1};
  float radius = 0.5f;
  bool diamond = false;
};

ShapeCase Diamond(Vec3 p) {
  return {Collider::Shape::Polygon, p, {}, 0, true};
}
ShapeCase Box(Vec3 p, Vec2 size = {1, 1}) {
  return {Collider::Shape::Box, p, size};
}
ShapeCase Circle(Vec3 p, float r) {
  return {Collider::Shape::Circle, p, {}, r};
}

WorldShape Make(Scene& scene, const ShapeCase& shape_case) {
  SceneObject& o = scene.CreateObject("o");
  o.transform().SetPosition(shape_case.position);
  Collider& c = o.AddComponent<Collider>();
  c.shape = shape_case.shape;
  c.size = shape_case.size;
  c.radius = shape_case.radius;
  if (shape_case.diamond) c.points = testing::DiamondPoints();
  return WorldShape::Of(c);
}

// Neighbours that share an edge or a corner do not overlap; anything that shares area beyond
// the tolerance does, including one shape wholly inside another.
TEST(TouchingShapes, OnlyRealAreaOverlaps) {
  struct Case {
    const char* what;
    ShapeCase a, b;
    bool overlaps;
  };
  const Case cases[] = {
      {"diamonds sharing an edge", Diamond({0, 0, 0}), Diamond({1, 0.5f, 0}), false},
      {"diamonds sharing an edge, far from the origin", Diamond({40.3f, 17.1f, 0}),
       Diamond({41.3f, 17.6f, 0}), false},
      {"diamonds sharing a corner", Diamond({0, 0, 0}), Diamond({2, 0, 0}), false},
      {"diamonds one above the other, corner to corner", Diamond({0, 0, 0}), Diamond({0, 1, 0}),
       false},
      {"diamonds pushed 0.02 into each other", Diamond({0, 0, 0}), Diamond({0.98f, 0.49f, 0}),
       true},
      {"boxes sharing an edge", Box({0, 0, 0}), Box({1, 0, 0}), false},
      {"boxes sharing a corner", Box({0, 0, 0}), Box({1, 1, 0}), false},
      {"boxes 0.01 into each other", Box({0, 0, 0}), Box({0.99f, 0, 0}), true},
      {"a small box inside a big one", Box({0, 0, 0}, {4, 4}), Box({0.5f, 0.5f, 0}, {0.2f, 0.2f}),
       true},
      {"circle touching a box", Circle({1, 0, 0}, 0.5f), Box({0, 0, 0}), false},
      {"circle inside a diamond", Circle({0.1f, 0, 0}, 0.1f), Diamond({0, 0, 0}), true},
      {"circles touching", Circle({0, 0, 0}, 0.5f), Circle({1, 0, 0}, 0.5f), false},
      {"circles overlapping", Circle({0, 0, 0}, 0.5f), Circle({0.9f, 0, 0}, 0.5f), true},
      {"circles on one centre", Circle({0, 0, 0}, 0.5f), Circle({0, 0, 0}, 0.2f), true},
      {"apart", Box({0, 0, 0}), Diamond({3, 3, 0}), false},
  };
  for (const Case& c : cases) {
    Scene scene;
    const WorldShape a = Make(scene, c.a);
    const WorldShape b = Make(scene, c.b);
    ASSERT_TRUE(a.valid() && b.valid()) << c.what;
    EXPECT_EQ(a.Overlaps(b), c.overlaps) << c.what;
    EXPECT_EQ(b.Overlaps(a), c.overlaps) << c.what << " (reversed)";
  }
}

// Shapes with no area, or polygons Box2D cannot take, are left out instead of failing.
TEST(TouchingShapes, ShapesWithoutAreaTakePartInNothing) {
  Scene scene;
  auto polygon = [&](std::vector<Vec2> points) {
    Collider& c = scene.CreateObject("p").AddComponent<Collider>();
    c.shape = Collider::Shape::Polygon;
    c.points = std::move(points);
    return WorldShape::Of(c);
  };
  EXPECT_FALSE(Make(scene, Box({0, 0, 0}, {0, 1})).valid());
  EXPECT_FALSE(Make(scene, Circle({0, 0, 0}, 0)).valid());
  EXPECT_FALSE(polygon({{0, 0}, {1, 0}}).valid());
  EXPECT_FALSE(polygon({{0, 0}, {1, 0}, {2, 0}}).valid());                     // collinear
  EXPECT_FALSE(polygon({{0, 0}, {2, 0}, {1, 0.2f}, {2, 2}, {0, 2}}).valid());  // not convex
  std::vector<Vec2> many;
  for (int i = 0; i < 12; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 12;
    many.push_back({std::cos(a), std::sin(a)});
  }
  EXPECT_FALSE(polygon(many).valid());
  // Clockwise points are the same diamond.
  const WorldShape clockwise = polygon({{-1, 0}, {0, 0.5f}, {1, 0}, {0, -0.5f}});
  ASSERT_TRUE(clockwise.valid());
  EXPECT_TRUE(clockwise.Contains({0.5f, 0.1f}));
  EXPECT_FALSE(clockwise.Contains({0.9f, 0.4f}));
}

// Through the world: a dragged trigger lying exactly on a cell, with its edge on the next
// cell's edge, hears only of its own cell.
TEST(TouchingShapes, TriggerFittingItsCellIgnoresTheNeighbours) {
  testing::PhysicsTestScene t;
  t.Tile("A", {0, 0, 0});
  t.Tile("B", {1, 0.5f, 0});
  t.Tile("C", {-1, -0.5f, 0});
  t.Tile("D", {2, 0, 0});
  SceneObject& mover = t.Tile("M", {1, 0.5f, -1}, /*trigger=*/true);
  mover.AddComponent<Body2D>();
  EXPECT_EQ(t.Frame(), (std::vector<std::string>{"1 stay B<-M", "1 stay M<-B"}));
}

}  // namespace
}  // namespace engine
