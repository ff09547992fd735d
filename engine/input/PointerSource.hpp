// Base of the pointer's sources: a frame system that, before each frame, hands the scene's
// Pointer service the primary pointer's state for that frame.
#pragma once

#include "engine/input/Pointer.hpp"
#include "engine/scene/FrameSystem.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Vector.hpp"

namespace engine {

// One frame's sample of the primary pointer.
struct PointerSample {
  bool pressed = false;
  Vec2 position{};
  // A second touch, and the wheel steps of the frame.
  bool secondPressed = false;
  Vec2 secondPosition{};
  float wheel = 0;
  friend bool operator==(const PointerSample&, const PointerSample&) = default;
};

class PointerSource : public FrameSystem {
 public:
  void BeginFrame(Scene& scene) final {
    const PointerSample sample = NextSample();
    // Still: the same sample as the frame before, with nothing pressed and no wheel turned.
    still_ = sample == last_ && !sample.pressed && !sample.secondPressed && sample.wheel == 0;
    last_ = sample;
    if (Pointer* pointer = scene.Service<Pointer>()) {
      pointer->Update(sample.pressed, sample.position);
      pointer->UpdateSecond(sample.secondPressed, sample.secondPosition);
      pointer->UpdateWheel(sample.wheel);
    }
  }
  bool Settled() const override { return still_ && !SampleWaiting(); }

 protected:
  // The state for the frame about to run; called once per frame.
  virtual PointerSample NextSample() = 0;
  // A state for the next frame is already waiting.
  virtual bool SampleWaiting() const { return false; }

 private:
  PointerSample last_;
  bool still_ = false;
};

}  // namespace engine
