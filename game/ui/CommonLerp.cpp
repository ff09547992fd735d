#include "game/ui/CommonLerp.hpp"

#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "game/placement/PlayerControllerPC.hpp"

namespace farm {

void CommonLerp::OnFirstFrame() {
  LerperTr = engine::Ref<engine::Transform>(&transform());
}

void CommonLerp::OnLateFrame() {
  // A destroyed target reads as none: nothing moves.
  engine::Transform* target = Target.get();
  if (target == nullptr || !LerperTr) return;
  const PlayerControllerPC* controller = PlayerControllerPC::pc.get();
  const engine::Camera* camera = controller != nullptr ? controller->cam() : nullptr;
  if (camera == nullptr) return;
  const engine::Vec3 screen = camera->WorldToScreen(target->position() + Offset);
  const float t = engine::Clamp01(Speed * scene().delta());
  LerperTr->SetPosition(engine::Lerp(LerperTr->position(), screen, t));
}

}  // namespace farm
