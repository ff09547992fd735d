// The 2D physics of a scene: overlap reports each frame (step 2) and point queries.
//
// Overlap rule: every pair of overlapping, switched-on colliders of active objects in which at
// least one collider is a trigger and at least one of the two objects carries a Body2D is
// reported each step as OnOverlapStay(other) to the components of both objects; a pair that
// stopped overlapping (or whose collider was destroyed, switched off or stopped being a trigger)
// gets OnOverlapEnd(other) once. Shapes that only touch at an edge or a corner do not overlap
// (they must share area deeper than kOverlapTolerance, ColliderGeometry.hpp). Within a step the
// stay reports come first, then the end reports, each in scene order of the pairs' colliders.
// A pair whose object is destroyed or whose collider is removed ends at the end of that frame,
// while both sides still exist. Hooks go to every created component of the collider's object,
// switched on or off.
//
// The world keeps its own registry of the scene's colliders and a Box2D tree of the live ones;
// the scene reports what changes (moves, switches, colliders and bodies coming and going), and
// a step or a query looks again only at the objects that changed.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/FrameSystem.hpp"
#include "engine/scene/Vector.hpp"

namespace engine {

class Collider;
class Component;
class Scene;
class SceneObject;

class PhysicsWorld : public FrameSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  void PhysicsStep(Scene& scene) override;
  // No pair stands and no collider changed since the last step.
  bool Settled() const override;
  void EndFrame(Scene& scene) override;
  void Attached(Scene& scene) override;
  void ComponentAdded(Component& component) override;
  void ComponentChanged(Component& component) override;
  void ComponentGone(Component& component) override;
  void ObjectChanged(SceneObject& object) override;

  // Every switched-on collider of an active object containing the point (edges included), as
  // the scene stands at the call, topmost first by the draw keys of DrawOrder.hpp taken in
  // reverse: higher sorting order first (that of the first SpriteRenderer on the collider's
  // object or below it; 0 when there is none), then nearer (smaller z of the collider's object),
  // then lower (smaller y of that object), then later in scene order.
  std::vector<Collider*> OverlapPoint(const Scene& scene, Vec2 point) const;
  // The first of those, or none.
  Collider* FirstAt(const Scene& scene, Vec2 point) const;
  // Colliders in the world's tree (switched on, on active objects, with a valid shape), as of
  // the last step or query.
  std::size_t liveColliders() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
