/*
 * Turns a tap into the ring for this object's own machine.
 */
#include "game/actions/SetTechniqueCircle.hpp"

#include "engine/scene/SceneObject.hpp"
#include "game/actions/TechniqueManager.hpp"

namespace farm {

void SetTechniqueCircle::OnFirstFrame() {
  technique = object().GetComponent<Technique>();
}

void SetTechniqueCircle::OnPointerTap() {
  TechniqueManager* manager = TechniqueManager::instance;
  if (manager == nullptr || !technique) return;
  // Closing first drops the previous machine's click action; otherwise one press would run both.
  manager->CloseCircle();
  const engine::Vec3 at = transform().position();
  manager->OpenCircle({at.x, at.y});
  manager->SetCollect(*technique);
}

}  // namespace farm
