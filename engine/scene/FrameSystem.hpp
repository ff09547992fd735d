// A part of the engine that takes its turn in the frame (physics, pointer, drawing).
#pragma once

namespace engine {

class Component;
class Scene;
class SceneObject;

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // Before step 1: input sources sample the pointer for this frame.
  virtual void BeginFrame(Scene&) {}
  // Step 2 of the frame: overlap reports.
  virtual void PhysicsStep(Scene&) {}
  // Step 3: pointer hooks and interface clicks.
  virtual void PointerStep(Scene&) {}
  // Step 7: drawing.
  virtual void DrawStep(Scene&) {}
  // After the frame, before destroyed objects leave (input sources advance here).
  virtual void EndFrame(Scene&) {}
  // After the frame: nothing this system holds (a pointer pressed, bodies in contact, a
  // picture it could not compare) makes the next frame differ from this one by itself. The
  // scene skips frames only while every system is settled.
  virtual bool Settled() const { return true; }

  // What changes in the scene, for systems that keep their own lists of what they look at
  // (so that a frame costs what changed, not what exists). All are called at once, as the
  // change happens; none may change the scene.
  // Added to the scene; the objects and components already there are in `scene`.
  virtual void Attached(Scene&) {}
  // A component joined an object of the scene.
  virtual void ComponentAdded(Component&) {}
  // A component was switched on or off, removed, or changed a setting it reports.
  virtual void ComponentChanged(Component&) {}
  // A component changed how it looks (a tint, a drawing order) and nothing else about it.
  virtual void LookChanged(Component&) {}
  // A component leaves the scene right after this call (its object is destroyed or it was
  // removed); it still exists during the call.
  virtual void ComponentGone(Component&) {}
  // The object moved, was scaled, switched, put under another parent or got or lost a
  // component: it and everything below it may need a second look.
  virtual void ObjectChanged(SceneObject&) {}
};

}  // namespace engine
