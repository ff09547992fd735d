// QuestManager: the task list. It fills the list with fresh collect tasks up to MaxTasks,
// draws a new one NewTaskDelaySec after one ends (the due time survives a restart in the
// preferences under "NewQuestDate"), drops a task when it ends, and hands the tasks to the
// saved game and takes them back from it.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <vector>

#include "engine/platform/Random.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Vector.hpp"
#include "engine/time/DateTime.hpp"
#include "engine/time/TimeSpan.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/tasks/FarmTask.hpp"

namespace engine {
class Transform;
class SceneObject;
}  // namespace engine

namespace farm {

class CollectPlants;
class Item;

class QuestManager : public engine::ComponentOf<QuestManager> {
 public:
  static constexpr const char* kTypeName = "QuestManager";
  static constexpr const char* kNextTaskKey = "NewQuestDate";

  static inline QuestManager* qm = nullptr;

  // The live tasks, in order of creation; an ended task leaves at once.
  std::vector<engine::Ref<FarmTask>> tasks;
  // When the next fresh task is due; the minimum date-time: none is due.
  engine::DateTime toNextQuest = engine::DateTime::MinValue();
  std::int32_t MaxTasks = 3;
  // Seconds from the end of a task to the next fresh one.
  float NewTaskDelaySec = 60;
  engine::Ref<engine::Transform> SpawnP;
  engine::Ref<engine::SceneObject> TaskTemplate;
  // Offset of each further row from the one before it, in reference pixels.
  engine::Vec2 RowStep{0, 104};

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

  // Makes a task row with a fresh collect task at the end of the list; none when the
  // catalogue has too few plant kinds for a task.
  void CreateNewTask();
  // The current date and time from the time service, or the game's clock when no service
  // address is set, the network is unreachable or the service does not answer with a date.
  engine::DateTime GetTime() const;
  // Stores toNextQuest under "NewQuestDate" in the game's general date-time form.
  void SetNextTaskTime();
  // Appends one "Task" element per task, in list order, as the last children of `parent`.
  void GetElement(pugi::xml_node parent) const;
  // Rebuilds a saved "Task" element whose "Name" is "CollectPlant"; others are ignored. A
  // restored task takes the place of a fresh, untouched one when the list is full, so a
  // restart never piles tasks up; with no such task left it is skipped, with a log line.
  void Load(const pugi::xml_node& element);
  // Whether Load has a place for one more saved task (below MaxTasks, or a fresh, untouched
  // task to give way).
  bool RoomForSavedTask() const;
  // Forgets an ended task and destroys its row (a task that pays out comes here through
  // GetItemHandler; one without a prize calls it itself).
  void DropTask(FarmTask& task);

  // The prizes handed out so far, oldest first.
  const std::vector<const Item*>& paidPrizes() const { return paid_; }
  engine::Random& random() { return random_; }
  void SeedRandom(std::uint64_t seed) { random_ = engine::Random(seed); }

  template <class V>
  void Fields(V& v) {
    v("MaxTasks", MaxTasks);
    v("NewTaskDelaySec", NewTaskDelaySec);
    v("SpawnP", SpawnP);
    v("TaskTemplate", TaskTemplate);
    v("RowStep", RowStep);
  }

 private:
  void OnTaskPaid(engine::Component* sender, Item* item);
  void FillList();
  void LayoutRows();
  bool DuePending() const { return toNextQuest > engine::DateTime::MinValue(); }
  // The time service's clock as the game's clock now reads it.
  engine::DateTime ServiceNow() const;
  void ScheduleNextTask();
  void RemoveFromList(FarmTask& task);
  // The newest fresh task nobody has worked on yet, or none.
  CollectPlants* FreshTask() const;

  engine::Random random_;
  // Service time minus the game's clock, measured at every time request.
  mutable engine::TimeSpan service_offset_{};
  std::vector<const Item*> paid_;
  EventSubscriptions events_;
};

}  // namespace farm
