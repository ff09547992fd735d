/*
 * Tabs of one variant work together through a shared event and hold no references to each other:
 * Show raises it with the clicked tab as argument, and Hide in the other subscribed tabs closes
 * their panels. Hided keeps the panel's state, so a trigger is not sent again to a panel already
 * in that state.
 */
#include "game/shop/SubSectionButton.hpp"

#include <string>

#include "engine/platform/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Shadow.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventsManager.hpp"
#include "game/shop/SectionButton.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

void SubSectionButton::OnCreate() {
  // Inv is read here for listening and again in Show for raising, so it must be set before
  // creation and stay unchanged.
  if (Inv) {
    events_.Add(EventsManager::onSubSectionButtonClickInv, this, &SubSectionButton::Hide);
  } else {
    events_.Add(EventsManager::onSubSectionButtonClick, this, &SubSectionButton::Hide);
  }
  if (engine::Animator* panel = anim.get()) {
    rect_ =
        engine::Ref<engine::RectTransform>(panel->object().GetComponent<engine::RectTransform>());
  }
  WireClick(button.get(), *this, &SubSectionButton::Show);
  // The tab's label is white and flat, whatever the template gave it.
  if (auto* label = object().GetComponentInChildren<engine::Text>()) {
    label->color = engine::Color::White();
  }
  if (auto* shadow = object().GetComponentInChildren<engine::Shadow>()) {
    shadow->object().RemoveComponent(*shadow);
  }
}

void SubSectionButton::OnDestroyed() {
  events_.Clear();
}

void SubSectionButton::Show() {
  if (Inv) {
    EventsManager::OnSubSectionButtonClickInv(this);
  } else {
    EventsManager::OnSubSectionButtonClick(this);
  }
  if (Hided) {
    Hided = false;
    Play("Open");
  }
}

void SubSectionButton::Hide(SubSectionButton* category) {
  // The clicked tab hears its own event too and must keep its panel open.
  if (Hided || category == this) return;
  Hided = true;
  Play("Close");
}

void SubSectionButton::ShowOnClickParentSelection(SectionButton* Section) {
  const SubSectionButton* first = Section != nullptr ? Section->FirstChild() : nullptr;
  const std::string wanted = first != nullptr ? first->object().name() : std::string();
  engine::Log::Line("Нужен " + wanted);
  engine::Log::Line("А это " + object().name());
  // Without a first child wanted is empty; the null test keeps a tab with an empty name from
  // matching it.
  if (first != nullptr && wanted == object().name()) {
    engine::Log::Line("124");
    Show();
  }
}

void SubSectionButton::Play(const char* trigger) {
  if (engine::Animator* animator = anim.get()) animator->SetTrigger(trigger);
}

}  // namespace farm
