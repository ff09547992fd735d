// A part of the engine that takes its turn in the frame (physics, pointer, drawing).
#pragma once

namespace engine {

class Scene;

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
};

}  // namespace engine
