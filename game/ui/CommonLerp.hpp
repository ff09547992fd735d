// Makes an interface element glide after a scene object's point on the screen (the confirm
// button of a placement follows the object being placed).
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/scene/Vector.hpp"
#include "engine/ui/RectTransform.hpp"

namespace farm {

class CommonLerp : public engine::ComponentOf<CommonLerp> {
 public:
  static constexpr const char* kTypeName = "CommonLerp";

  // Added to the target's position (plot units) before it is converted to the screen.
  engine::Vec3 Offset{};
  // Glide rate per second.
  float Speed = 5;
  // An element on a canvas stays whole on the screen and below a band of this height at its
  // top (reference pixels, the HUD's), so a button following an object near an edge can
  // still be seen and pressed.
  float keepClearTop = 0;
  // The band on a screen taller than wide, where the HUD takes two rows; 0 keeps keepClearTop.
  float keepClearTopUpright = 0;
  // Elements of canvases drawn over this one (the task rows and the round buttons of the bottom
  // right) that the element steps out of while they show, so it is never hidden under them.
  engine::RefList<engine::RectTransform> keepClearOf;

  // Follow `target` (none: stay where it is).
  void SetTarget(engine::Transform* target) { Target = engine::Ref<engine::Transform>(target); }
  engine::Transform* target() const { return Target.get(); }
  // Where the element glides to for the target's screen point `at`.
  engine::Vec3 Goal(engine::Vec3 at) const;

  void OnFirstFrame() override;
  // After every frame tick, so after the camera and the placement have moved things.
  void OnLateFrame() override;

  template <class V>
  void Fields(V& v) {
    v("Offset", Offset);
    v("Speed", Speed);
    v("keepClearTop", keepClearTop);
    v("keepClearTopUpright", keepClearTopUpright);
    v("keepClearOf", keepClearOf);
    v("Target", Target);
    v("LerperTr", LerperTr);
  }

 private:
  engine::Ref<engine::Transform> Target;
  engine::Ref<engine::Transform> LerperTr;
};

}  // namespace farm
