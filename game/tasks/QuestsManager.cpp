/*
 * Copies a quest's steps into the panel's widgets, where index i names the same row in four
 * parallel lists. A list may be shorter than the three rows or hold an empty reference; that
 * widget is then left out. The quest set in the scene goes through the same AddQuest.
 */
#include "game/tasks/QuestsManager.hpp"

#include <string>

#include "engine/scene/SceneObject.hpp"

namespace farm {

namespace {
constexpr std::size_t kRows = 3;
}  // namespace

void QuestsManager::OnCreate() {
  instance = this;
}

void QuestsManager::OnDestroyed() {
  // A panel destroyed after another has registered must not clear the newer pointer.
  if (instance == this) instance = nullptr;
}

void QuestsManager::OnFirstFrame() {
  if (currentQuest) AddQuest(currentQuest.get());
}

void QuestsManager::AddQuest(QuestMain* quest) {
  if (quest == nullptr) return;
  currentQuest = quest;
  tasks = quest->tasks.items;
  if (Name) Name->text = quest->GetName();
  // The panel has three rows: steps beyond the third have none.
  for (std::size_t i = 0; i < tasks.size() && i < kRows; ++i) {
    const QuestTask& step = tasks[i];
    if (i < listTasks.size() && listTasks[i]) listTasks[i]->SetSprite(uncompletedSpr.get());
    if (i < listImg.size() && listImg[i]) listImg[i]->SetSprite(step.GetImg());
    if (i < listDescription.size() && listDescription[i]) {
      listDescription[i]->text = step.GetDescription();
    }
    if (i < listProgress.size() && listProgress[i]) {
      listProgress[i]->text = "0/" + std::to_string(step.GetStep());
    }
  }
  // With one step, rows 1 and 2 are switched off; with three or more steps the loop does not run.
  for (std::size_t i = tasks.size(); i < kRows; ++i) {
    if (i < listTasks.size() && listTasks[i]) listTasks[i]->object().SetActive(false);
  }
}

}  // namespace farm
