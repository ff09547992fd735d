/*
 * Wires the button on its own object to hand the quest to the current panel; without a panel a
 * click does nothing.
 */
#include "game/tasks/QuestButton.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/tasks/QuestsManager.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

void QuestButton::OnFirstFrame() {
  WireClick(object().GetComponent<engine::Button>(), *this, &QuestButton::Show);
}

void QuestButton::Show() {
  if (QuestsManager* panel = QuestsManager::instance) panel->AddQuest(quest.get());
}

}  // namespace farm
