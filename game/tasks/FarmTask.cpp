/*
 * Binds a row's widgets by child position, so the order of the children in the row template
 * matters.
 */
#include "game/tasks/FarmTask.hpp"

#include "engine/scene/SceneObject.hpp"

namespace farm {

void FarmTask::OnCreate() {
  const auto& children = object().children();
  auto child = [&children](std::size_t i) -> engine::SceneObject* {
    // Null for a missing child: with three children, index 3 leaves the prize picture unset.
    return i < children.size() ? children[i].get() : nullptr;
  };
  if (engine::SceneObject* c = child(0)) set_ProgressT(c->GetComponent<engine::Text>());
  if (engine::SceneObject* c = child(1)) set_Icon(c->GetComponent<engine::Image>());
  if (engine::SceneObject* c = child(2)) set_NameT(c->GetComponent<engine::Text>());
  if (engine::SceneObject* c = child(3)) set_PrizeIcon(c->GetComponent<engine::Image>());
}

}  // namespace farm
