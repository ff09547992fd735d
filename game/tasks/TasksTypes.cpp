/*
 * Hands the content loader each class as a template argument, components first and then records. A
 * new class of either kind needs a line of its own here.
 */
#include "game/tasks/TasksTypes.hpp"

#include "engine/assets/ContentTypes.hpp"
#include "game/tasks/CollectPlants.hpp"
#include "game/tasks/DebugTaskButton.hpp"
#include "game/tasks/QuestButton.hpp"
#include "game/tasks/QuestManager.hpp"
#include "game/tasks/QuestRecords.hpp"
#include "game/tasks/QuestsManager.hpp"
#include "game/tasks/RouletteMainScript.hpp"
#include "game/tasks/TasksWindow.hpp"

namespace farm {

void RegisterTasksTypes(engine::ContentTypes& types) {
  types.RegisterComponent<QuestManager>();
  types.RegisterComponent<CollectPlants>();
  types.RegisterComponent<QuestsManager>();
  types.RegisterComponent<TasksWindow>();
  types.RegisterComponent<QuestButton>();
  types.RegisterComponent<RouletteMainScript>();
  types.RegisterComponent<DebugTaskButton>();
  // Quest, the common base without a type name, and QuestTask, which is authored inside a
  // QuestMain, are not registered by themselves.
  types.RegisterRecord<QuestMain>();
  types.RegisterRecord<CollectPlantQuest>();
  types.RegisterRecord<BuildQuest>();
}

}  // namespace farm
