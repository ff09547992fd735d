/*
 * Registers two dump sections whose callbacks capture nothing and reach the live state through the
 * static manager pointers, so a missing manager is handled inside each callback. TaskEntry turns
 * one collect task into a JSON object, and missing values become null rather than being left out,
 * which keeps the keys the same for every task.
 */
#include "game/tasks/TasksDump.hpp"

#include "engine/input/StateDump.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/time/Culture.hpp"
#include "game/tasks/CollectPlants.hpp"
#include "game/tasks/QuestManager.hpp"
#include "game/tasks/QuestsManager.hpp"
#include "game/tasks/TasksWindow.hpp"

namespace farm {

namespace {

nlohmann::json TextOf(const engine::Text* text) {
  return text != nullptr ? nlohmann::json(text->text) : nlohmann::json(nullptr);
}

nlohmann::json TaskEntry(const CollectPlants& task) {
  const Plant* plant = task.CollectPlant.get();
  const Item* prize = task.Prize();
  const engine::Button* end = task.EndButton();
  // The library reads a braced list of pairs that each start with a string as an object, so each
  // entry here must keep a string key first. The two "shown" values ask activeInHierarchy: a
  // control under a switched-off parent counts as hidden.
  return {
      {"row", task.object().Path()},
      {"plant", plant != nullptr ? nlohmann::json(plant->object().name()) : nullptr},
      {"count", task.Count},
      {"collected", task.Collected},
      {"prize", prize != nullptr ? nlohmann::json(prize->name()) : nullptr},
      {"loaded", task.Loaded()},
      {"name", TextOf(task.NameT())},
      {"progress", TextOf(task.ProgressT())},
      {"prizeShown", task.PrizeIcon() != nullptr && task.PrizeIcon()->object().activeInHierarchy()},
      {"endShown", end != nullptr && end->object().activeInHierarchy()}};
}

}  // namespace

void AddTasksDump(engine::StateDump& dump) {
  dump.AddSection("tasks", [](const engine::Scene&) -> nlohmann::json {
    // Made an array explicitly, so that with no tasks or no manager the section is an empty list
    // and not null.
    nlohmann::json list = nlohmann::json::array();
    if (const QuestManager* qm = QuestManager::qm) {
      for (const auto& task : qm->tasks) {
        // A cast from an empty reference gives null, so a task that is gone is passed over just
        // like one of another kind.
        if (const auto* collect = dynamic_cast<const CollectPlants*>(task.get())) {
          list.push_back(TaskEntry(*collect));
        }
      }
    }
    return list;
  });
  dump.AddSection("taskList", [](const engine::Scene& scene) -> nlohmann::json {
    const QuestManager* qm = QuestManager::qm;
    if (qm == nullptr) return nullptr;
    const TasksWindow* window = scene.FindComponent<TasksWindow>();
    const QuestsManager* quests = QuestsManager::instance;
    const QuestMain* quest = quests != nullptr ? quests->currentQuest.get() : nullptr;
    nlohmann::json paid = nlohmann::json::array();
    for (const Item* item : qm->paidPrizes()) {
      // A null entry keeps its place, so the length of the list still equals the number of
      // payouts.
      paid.push_back(item != nullptr ? nlohmann::json(item->name()) : nullptr);
    }
    const bool due = qm->toNextQuest > engine::DateTime::MinValue();
    return {
        {"MaxTasks", qm->MaxTasks},
        {"nextTaskDue",
         due ? nlohmann::json(engine::Culture::Current().FormatGeneral(qm->toNextQuest)) : nullptr},
        {"prizesPaid", paid},
        {"windowOpened", window != nullptr && window->Opened()},
        {"quest", quest != nullptr ? nlohmann::json(quest->name()) : nullptr}};
  });
}

}  // namespace farm
