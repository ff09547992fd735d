// A 2D collider on a scene object: a box, a circle or a convex polygon in the object's local
// plot units (scaled by its transform), solid or a trigger, switched on or off.
#pragma once

#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Vector.hpp"

namespace engine {

class Collider : public ComponentOf<Collider> {
 public:
  static constexpr const char* kTypeName = "Collider";
  enum class Shape { Box, Circle, Polygon };

  // The shape fields are read when the collider joins the scene and whenever it or its object
  // changes (moves, switches, ...); after editing them on a collider in play, call
  // ReportChanged().
  Shape shape = Shape::Box;
  Vec2 offset{};             // centre relative to the object's position
  Vec2 size{1, 1};           // box
  float radius = 0.5f;       // circle
  std::vector<Vec2> points;  // polygon: convex, in either winding

  bool isTrigger() const { return is_trigger_; }
  void SetTrigger(bool trigger) {
    if (trigger == is_trigger_) return;
    is_trigger_ = trigger;
    ReportChanged();
  }

  template <class V>
  void Fields(V& v) {
    v("shape", shape);
    v("offset", offset);
    v("size", size);
    v("radius", radius);
    v("points", points);
    v("isTrigger", is_trigger_);
  }

 private:
  bool is_trigger_ = false;
};

// A kinematic body: an object that carries one is moved by the game (never by forces), and its
// colliders get overlap reports. Added and removed at run time.
class Body2D : public ComponentOf<Body2D> {
 public:
  static constexpr const char* kTypeName = "Body2D";
  template <class V>
  void Fields(V&) {}
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::Collider::Shape> {
  static constexpr engine::EnumName kNames[] = {{"Box", 0}, {"Circle", 1}, {"Polygon", 2}};
  static std::span<const engine::EnumName> names() { return kNames; }
};
