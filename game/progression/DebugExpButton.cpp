/*
 * Connects the button on its own object to PlayerStats::AddExp, so a click passes through the same
 * level check as earned experience.
 */
#include "game/progression/DebugExpButton.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/progression/PlayerStats.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

void DebugExpButton::OnFirstFrame() {
  WireClick(object().GetComponent<engine::Button>(), *this, &DebugExpButton::Give);
}

void DebugExpButton::Give() {
  if (PlayerStats::ps != nullptr) PlayerStats::ps->AddExp(Exp);
}

}  // namespace farm
