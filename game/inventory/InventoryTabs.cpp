/*
 * Connects each tab button to its page and keeps the hint in step with the page on show. Show is
 * the only place that sets shown_, and it switches pages, tints and scroll content together;
 * OnFrame then checks that page for children.
 */
#include "game/inventory/InventoryTabs.hpp"

#include <cstddef>

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Graphic.hpp"

namespace farm {

void InventoryTabs::OnFirstFrame() {
  const engine::Ref<InventoryTabs> self(*this);
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    engine::Button* tab = tabs[i].get();
    if (tab == nullptr) continue;
    const auto index = static_cast<std::int32_t>(i);
    // The click holds a reference that is checked on use, so a click after this component is gone
    // does nothing.
    tab->AddClick([self, index] {
      if (InventoryTabs* alive = self.get()) alive->Show(index);
    });
  }
  Show(first);
}

void InventoryTabs::OnFrame() {
  engine::SceneObject* hint = emptyHint.get();
  // Until Show accepts an index shown_ is -1, which as an unsigned index would lie far outside the
  // pages.
  if (hint == nullptr || shown_ < 0) return;
  const engine::RectTransform* page = pages[static_cast<std::size_t>(shown_)].get();
  const bool empty = page == nullptr || page->object().children().empty();
  if (hint->activeSelf() != empty) hint->SetActive(empty);
}

void InventoryTabs::Show(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= pages.size()) return;
  shown_ = index;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (engine::RectTransform* page = pages[i].get()) {
      page->object().SetActive(static_cast<std::int32_t>(i) == index);
    }
  }
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    engine::Button* tab = tabs[i].get();
    if (tab == nullptr) continue;
    tab->normalColor = static_cast<std::int32_t>(i) == index ? selectedColor : normalColor;
  }
  if (scroll) scroll->SetContent(pages[static_cast<std::size_t>(index)].get());
}

}  // namespace farm
