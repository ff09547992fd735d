/*
 * Listens to the sub-section clicks of both the shop and the inventory, and gives the clicked
 * sub-section's panel to the scroll view when its Inv flag matches this object's.
 */
#include "game/shop/ContentReplacer.hpp"

#include "game/core/EventsManager.hpp"
#include "game/shop/SubSectionButton.hpp"

namespace farm {

void ContentReplacer::OnFirstFrame() {
  events_.Add(EventsManager::onSubSectionButtonClick, this, &ContentReplacer::ReplaceContent);
  events_.Add(EventsManager::onSubSectionButtonClickInv, this, &ContentReplacer::ReplaceContent);
}

void ContentReplacer::OnDestroyed() {
  events_.Clear();
}

void ContentReplacer::ReplaceContent(SubSectionButton* subSectionButton) {
  if (subSectionButton == nullptr || subSectionButton->Inv != Inv) return;
  if (engine::ScrollView* view = scrollRect.get()) view->SetContent(subSectionButton->rect());
}

}  // namespace farm
