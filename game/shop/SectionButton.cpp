/*
 * Raises the section event on a click and folds this section when another one of the same variant
 * raises it. OpenCategory announces the section first and then unfolds it, and Closed keeps a
 * section from being folded or unfolded twice in a row.
 */
#include "game/shop/SectionButton.hpp"

#include "engine/scene/SceneObject.hpp"
#include "game/core/EventsManager.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

void SectionButton::OnCreate() {
  if (Inv) {
    events_.Add(EventsManager::onSectionButtonClickInv, this, &SectionButton::CloseCategory);
  } else {
    events_.Add(EventsManager::onSectionButtonClick, this, &SectionButton::CloseCategory);
  }
  WireClick(button.get(), *this, &SectionButton::OpenCategory);
  if (engine::Transform* row = SubSelections.get()) {
    first_child_ =
        engine::Ref<SubSectionButton>(row->object().GetComponentInChildren<SubSectionButton>());
  }
}

void SectionButton::OnDestroyed() {
  events_.Clear();
}

void SectionButton::OpenCategory() {
  if (Inv) {
    EventsManager::OnSectionButtonClickInv(this);
  } else {
    EventsManager::OnSectionButtonClick(this);
  }
  if (Closed) {
    Play("Open");
    Closed = false;
  }
}

void SectionButton::CloseCategory(SectionButton* category) {
  // The clicked section receives its own event as well, so it has to leave itself out here.
  if (Closed || category == this) return;
  Play("Close");
  Closed = true;
}

void SectionButton::Play(const char* trigger) {
  if (engine::Animator* animator = anim.get()) animator->SetTrigger(trigger);
}

}  // namespace farm
