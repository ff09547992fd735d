/*
 * Stops routines once, at the first frame: empty references are skipped, and components added
 * later are unaffected.
 */
#include "game/core/UpdateManager.hpp"

namespace farm {

void UpdateManager::AddScript(engine::Component* component) {
  scripts.items.emplace_back(component);
}

void UpdateManager::OnFirstFrame() {
  for (const auto& script : scripts) {
    if (script) script->StopAllRoutines();
  }
}

}  // namespace farm
