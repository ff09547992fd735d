#include "game/tasks/QuestManager.hpp"

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/platform/HttpClient.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Network.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/time/Culture.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/EventsManager.hpp"
#include "game/core/IDManager.hpp"
#include "game/core/StorageAddress.hpp"
#include "game/tasks/CollectPlants.hpp"
#include "game/tasks/TaskDraw.hpp"

namespace farm {

namespace {

constexpr const char* kTimePath = "/api/tools/time";

// The time request blocks the game: a service that does not answer soon is taken as absent.
constexpr std::chrono::milliseconds kTimeRequestDeadline{3000};

}  // namespace

void QuestManager::OnCreate() {
  qm = this;
}

void QuestManager::OnDestroyed() {
  events_.Clear();
  if (qm == this) qm = nullptr;
}

void QuestManager::OnFirstFrame() {
  bool stored_due = false;
  if (const engine::Preferences* prefs = scene().Service<engine::Preferences>()) {
    if (prefs->HasKey(kNextTaskKey)) {
      const auto stored = engine::Culture::Current().Parse(prefs->GetString(kNextTaskKey));
      if (stored) toNextQuest = *stored;
      stored_due = DuePending();
    }
  }
  // The service's time matters only against a stored due time; without one the game's clock
  // serves, and no request delays the start.
  const engine::DateTime now = stored_due ? GetTime() : scene().Now();
  // A due time beyond one delay from now was stored under a clock that ran ahead: the next
  // task is due one delay from now at the latest.
  const engine::DateTime latest = now + engine::TimeSpan::FromSeconds(NewTaskDelaySec);
  if (toNextQuest > latest) toNextQuest = latest;
  if (DuePending() && toNextQuest > now) {
    // A task ended before the restart and its successor is not due yet: the saved tasks come
    // back through Load, the next fresh one at the stored time.
  } else {
    FillList();
    toNextQuest = engine::DateTime::MinValue();
    if (stored_due) SetNextTaskTime();
  }
  events_.Add(EventsManager::GetItemHandler, this, &QuestManager::OnTaskPaid);
}

void QuestManager::OnFrame() {
  if (!DuePending()) {
    TickIdle();
    return;
  }
  if (ServiceNow() < toNextQuest) {
    TickIdle(toNextQuest - service_offset_);  // the moment the game's clock reaches it
    return;
  }
  if (static_cast<std::int32_t>(tasks.size()) < MaxTasks) CreateNewTask();
  toNextQuest = engine::DateTime::MinValue();
  ScheduleNextTask();
  if (!DuePending()) SetNextTaskTime();
}

void QuestManager::FillList() {
  while (static_cast<std::int32_t>(tasks.size()) < MaxTasks) {
    const std::size_t count = tasks.size();
    CreateNewTask();
    if (tasks.size() == count) break;  // nothing can be drawn
  }
}

void QuestManager::CreateNewTask() {
  if (!TaskTemplate || PlantTemplates(IDManager::allObjects).size() < 2) return;
  engine::SceneObject* parent = SpawnP ? &SpawnP->object() : nullptr;
  engine::SceneObject& row = scene().Copy(*TaskTemplate, parent);
  row.SetActive(true);
  auto& task = row.AddComponent<CollectPlants>();
  tasks.emplace_back(task);
  LayoutRows();
}

void QuestManager::LayoutRows() {
  if (!TaskTemplate) return;
  const auto* model = TaskTemplate->GetComponent<engine::RectTransform>();
  if (model == nullptr) return;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    FarmTask* task = tasks[i].get();
    if (task == nullptr) continue;
    if (auto* rect = task->object().GetComponent<engine::RectTransform>()) {
      const float k = static_cast<float>(i);
      rect->SetAnchoredPosition(
          {model->anchoredPosition.x + RowStep.x * k, model->anchoredPosition.y + RowStep.y * k});
    }
  }
}

engine::DateTime QuestManager::GetTime() const {
  const engine::DateTime local = scene().Now();
  const auto* address = scene().Service<StorageAddress>();
  // Without a network the request could only wait for its time-out.
  if (address != nullptr && !address->baseUrl.empty() && engine::Network::Reachable()) {
    const engine::HttpClient client(kTimeRequestDeadline);
    const engine::HttpResult answer = client.PostForm(address->baseUrl + kTimePath, {});
    if (answer.Ok()) {
      if (const auto told = engine::Culture::Current().Parse(answer.Body())) {
        service_offset_ = engine::DateTime(told->Ticks()) - engine::DateTime(local.Ticks());
        return engine::DateTime(told->Ticks(), local.Kind());
      }
    }
  }
  service_offset_ = engine::TimeSpan();
  return local;
}

engine::DateTime QuestManager::ServiceNow() const {
  return scene().Now() + service_offset_;
}

void QuestManager::SetNextTaskTime() {
  if (engine::Preferences* prefs = scene().Service<engine::Preferences>()) {
    prefs->SetString(kNextTaskKey, engine::Culture::Current().FormatGeneral(toNextQuest));
  }
}

void QuestManager::ScheduleNextTask() {
  if (DuePending() || static_cast<std::int32_t>(tasks.size()) >= MaxTasks) return;
  toNextQuest = GetTime() + engine::TimeSpan::FromSeconds(NewTaskDelaySec);
  SetNextTaskTime();
}

void QuestManager::OnTaskPaid(engine::Component* sender, Item* item) {
  auto* task = dynamic_cast<FarmTask*>(sender);
  if (task == nullptr) return;
  const bool ours = std::any_of(tasks.begin(), tasks.end(),
                                [task](const engine::Ref<FarmTask>& t) { return t.get() == task; });
  if (!ours) return;
  paid_.push_back(item);
  DropTask(*task);
}

void QuestManager::RemoveFromList(FarmTask& task) {
  std::erase_if(tasks, [&task](const engine::Ref<FarmTask>& t) {
    return t.get() == &task || t.get() == nullptr;
  });
}

void QuestManager::DropTask(FarmTask& task) {
  RemoveFromList(task);
  if (task.InScene() && !task.object().PendingDestroy()) scene().Destroy(task.object());
  LayoutRows();
  ScheduleNextTask();
}

void QuestManager::GetElement(pugi::xml_node parent) const {
  for (const engine::Ref<FarmTask>& task : tasks) {
    if (const FarmTask* t = task.get()) t->GetElement(parent);
  }
}

CollectPlants* QuestManager::FreshTask() const {
  for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) {
    auto* fresh = dynamic_cast<CollectPlants*>(it->get());
    if (fresh != nullptr && !fresh->Loaded() && fresh->Collected == 0) return fresh;
  }
  return nullptr;
}

bool QuestManager::RoomForSavedTask() const {
  return static_cast<std::int32_t>(tasks.size()) < MaxTasks || FreshTask() != nullptr;
}

void QuestManager::Load(const pugi::xml_node& element) {
  if (std::string(element.attribute("Name").as_string()) != CollectPlants::kElementName) return;
  const std::string plant = element.attribute("PlantName").as_string();
  // A task for a plant the game no longer has could never be finished.
  if (FindPlantTemplate(IDManager::allObjects, plant) == nullptr || !TaskTemplate) return;
  if (static_cast<std::int32_t>(tasks.size()) >= MaxTasks) {
    // Make room: the newest fresh task that nobody has worked on yet.
    CollectPlants* fresh = FreshTask();
    if (fresh == nullptr) {
      engine::Log::Line("Tasks: the list holds its " + std::to_string(MaxTasks) +
                        " tasks, a saved task for " + plant + " is skipped");
      return;
    }
    RemoveFromList(*fresh);
    scene().Destroy(fresh->object());
  }
  engine::SceneObject* parent = SpawnP ? &SpawnP->object() : nullptr;
  engine::SceneObject& row = scene().Copy(*TaskTemplate, parent);
  row.SetActive(true);
  auto& task = row.AddComponent<CollectPlants>();
  task.SetEnabled(false);
  task.SetData(plant, element.attribute("Count").as_int(), element.attribute("Collected").as_int());
  if (const pugi::xml_attribute prize = element.attribute("Prize")) {
    // A prize this version of the game lacks is drawn again, like one never saved.
    Item* item = FindPrize(IDManager::allObjects, prize.value());
    if (item != nullptr || std::string_view(prize.value()).empty()) task.KeepPrize(item);
  }
  tasks.emplace_back(task);
  task.SetEnabled(true);
  task.set_Loaded(true);
  LayoutRows();
}

}  // namespace farm
