/*
 * Overwrites a drawn task's plant, count and prize through the task's own methods, with progress
 * back at 0; a row outside the list or of another task class is left alone.
 */
#include "game/tasks/DebugTaskButton.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/tasks/CollectPlants.hpp"
#include "game/tasks/QuestManager.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

void DebugTaskButton::OnFirstFrame() {
  WireClick(object().GetComponent<engine::Button>(), *this, &DebugTaskButton::Apply);
}

void DebugTaskButton::Apply() {
  QuestManager* qm = QuestManager::qm;
  if (qm == nullptr || Row < 0 || static_cast<std::size_t>(Row) >= qm->tasks.size()) return;
  auto* task = dynamic_cast<CollectPlants*>(qm->tasks[static_cast<std::size_t>(Row)].get());
  if (task == nullptr || !task->Initialized()) return;
  task->SetData(PlantName, Count, 0);
  task->set_Prize(Prize.get());
  // Comes last, since the row is filled from the values set above.
  task->ShowContent();
}

}  // namespace farm
