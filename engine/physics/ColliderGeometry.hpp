// A collider's shape in plot coordinates, and the narrow-phase tests on it (Box2D's collision
// functions): real area overlap between two shapes and whether a shape contains a point.
#pragma once

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/scene/Vector.hpp"

namespace engine {

class Collider;

// Shapes closer to each other than this (in plot units) touch but do not overlap: neighbouring
// tiles of the grid share edges and corners, and float positions are not exact.
inline constexpr float kOverlapTolerance = 1e-3f;

class WorldShape {
 public:
  WorldShape();
  // The collider's shape where its object stands now, scaled by the object's lossy scale.
  // A shape that encloses no area (zero size, fewer than three points, a polygon that is not
  // convex or has more points than Box2D takes) is not valid and takes part in nothing.
  static WorldShape Of(const Collider& collider);

  bool valid() const { return valid_; }
  const b2AABB& bounds() const { return bounds_; }

  // The two shapes share area deeper than kOverlapTolerance.
  bool Overlaps(const WorldShape& other) const;
  // The point lies inside the shape or on its edge.
  bool Contains(Vec2 point) const;

 private:
  bool is_circle_ = false;
  bool valid_ = false;
  b2PolygonShape polygon_;  // skin radius 0: only the real outline counts
  b2CircleShape circle_;
  b2AABB bounds_{};
};

}  // namespace engine
