#include "game/tasks/CollectPlants.hpp"

#include <sstream>

#include "engine/platform/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "game/core/EventsManager.hpp"
#include "game/core/IDManager.hpp"
#include "game/tasks/QuestManager.hpp"
#include "game/tasks/TaskDraw.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

namespace {

constexpr float kInitalizeDelay = 0.7f;
constexpr std::size_t kEndButtonChild = 4;

// Draws through the task list's generator; a task without a list draws on its own.
template <class Draw>
auto WithRandom(Draw draw) {
  if (QuestManager* qm = QuestManager::qm) return draw(qm->random());
  engine::Random own;
  return draw(own);
}

}  // namespace

void CollectPlants::OnCreate() {
  FarmTask::OnCreate();
  const auto& children = object().children();
  if (children.size() > kEndButtonChild) {
    end_b_ = children[kEndButtonChild]->GetComponent<engine::Button>();
  }
  // Hidden until the task is drawn and done.
  if (end_b_) end_b_->object().SetActive(false);
  // The row keeps the template's texts ("Собрать {0} штук {1}") until the task is drawn; a
  // task that comes while the farm is in view would show them, so the row is unseen till then.
  engine::FadeGroup* fade = object().GetComponent<engine::FadeGroup>();
  if (fade == nullptr) fade = &object().AddComponent<engine::FadeGroup>();
  fade->opacity = 0;
  fade->catchesInput = false;
}

void CollectPlants::OnFirstFrame() {
  CallLater(kInitalizeDelay, &CollectPlants::Initalize);
}

void CollectPlants::OnDestroyed() {
  events_.Clear();
}

void CollectPlants::Initalize() {
  if (initialized_ || end_) return;
  if (!loaded_) {
    const auto drawn =
        WithRandom([](engine::Random& r) { return DrawTask(IDManager::allObjects, r); });
    if (drawn) {
      CollectPlant = drawn->plant;
      Count = drawn->count;
      prize_ = drawn->prize;
    }
  } else if (!prize_kept_) {
    // A game saved before tasks kept their prize: the restored task draws it again.
    prize_ = WithRandom([](engine::Random& r) { return DrawPrize(IDManager::allObjects, r); });
  }
  if (!CollectPlant) {
    // Nothing to collect (too few plant kinds): the row goes without paying anything.
    OnEnd();
    return;
  }
  initialized_ = true;
  WireClick(end_b_.get(), *this, &CollectPlants::OnEnd);
  ShowContent();
  if (auto* fade = object().GetComponent<engine::FadeGroup>()) {
    fade->opacity = 1;
    fade->catchesInput = true;
  }
  events_.Add(EventsManager::onCollected, this, &CollectPlants::OnCollectedPlant);
}

void CollectPlants::ShowContent() {
  if (engine::Image* prize_icon = PrizeIcon()) {
    // A task without a prize shows no prize picture at all.
    prize_icon->SetSprite(prize_ ? prize_->Icon.get() : nullptr);
    prize_icon->object().SetActive(prize_ != nullptr);
  }
  if (engine::Image* icon = Icon()) {
    const engine::SpriteRenderer* mature = CollectPlant ? CollectPlant->MatureSR.get() : nullptr;
    icon->SetSprite(mature != nullptr ? mature->sprite() : nullptr);
  }
  ShowProgress();
  if (engine::Text* name = NameT()) {
    const std::string plant_name = CollectPlant ? CollectPlant->objectName() : std::string();
    name->text = "Собрать " + std::to_string(Count) + " штук " + plant_name;
  }
}

void CollectPlants::ShowProgress() {
  if (engine::Text* progress = ProgressT()) {
    progress->text = std::to_string(Collected) + "/" + std::to_string(Count);
  }
  if (end_b_) end_b_->object().SetActive(initialized_ && !end_ && Collected >= Count);
}

bool CollectPlants::IsOfKind(const Buildable& collected) const {
  const Plant* kind = CollectPlant.get();
  if (kind == nullptr || dynamic_cast<const Plant*>(&collected) == nullptr) return false;
  // A crop on the plot is a copy of its shop entry's template; one without an entry is known
  // by the template's name, which copies keep.
  if (collected.buildableObject && collected.buildableObject->objectTemplate) {
    return collected.buildableObject->objectTemplate.get() == kind;
  }
  return collected.object().name() == kind->object().name();
}

void CollectPlants::OnCollectedPlant(Buildable* buildable) {
  if (buildable == nullptr || !IsOfKind(*buildable)) return;
  Collected += 1;
  ShowProgress();
}

void CollectPlants::OnEnd() {
  if (end_) return;
  end_ = true;
  events_.Clear();
  if (end_b_) end_b_->object().SetActive(false);
  if (Item* prize = Prize()) {
    // The inventory adds the prize; the task list drops the task and its row.
    EventsManager::GetItem(this, prize);
  } else if (QuestManager* qm = QuestManager::qm) {
    qm->DropTask(*this);
  }
  if (InScene() && !object().PendingDestroy()) scene().Destroy(object());
}

void CollectPlants::KeepPrize(Item* prize) {
  prize_ = prize;
  prize_kept_ = true;
}

void CollectPlants::SetData(const std::string& ObjName, std::int32_t count, std::int32_t Coll) {
  CollectPlant = FindPlantTemplate(IDManager::allObjects, ObjName);
  Count = count;
  Collected = Coll;
  SetEnabled(true);
}

pugi::xml_node CollectPlants::GetElement(pugi::xml_node parent) const {
  pugi::xml_node element = parent.append_child("Task");
  const std::string plant_name = CollectPlant ? CollectPlant->object().name() : std::string();
  element.append_attribute("PlantName").set_value(plant_name.c_str());
  element.append_attribute("Count").set_value(std::to_string(Count).c_str());
  element.append_attribute("Collected").set_value(std::to_string(Collected).c_str());
  element.append_attribute("Name").set_value(kElementName);
  // The prize the row promises comes back with the task ("" for a task without one); it is
  // known once the task is drawn or restored.
  if (initialized_ || prize_kept_)
    element.append_attribute("Prize").set_value(prize_ ? prize_->name().c_str() : "");
  // Logged in the document's own form, one line.
  std::ostringstream text;
  element.print(text, "", pugi::format_indent | pugi::format_no_declaration);
  std::string line = text.str();
  while (!line.empty() && line.back() == '\n') line.pop_back();
  engine::Log::Line(line);
  return element;
}

}  // namespace farm
