// The inventory window's tabs: one tab button per container; a tap shows that container in
// the window's scroll view and marks its tab.
#pragma once

#include <cstdint>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"

namespace farm {

class InventoryTabs : public engine::ComponentOf<InventoryTabs> {
 public:
  static constexpr const char* kTypeName = "InventoryTabs";

  // Tab i shows page i.
  engine::RefList<engine::Button> tabs;
  engine::RefList<engine::RectTransform> pages;
  engine::Ref<engine::ScrollView> scroll;
  // Tint of the marked tab and of the others.
  engine::Color selectedColor{1.0f, 0.86f, 0.45f, 1.0f};
  engine::Color normalColor{0.93f, 0.87f, 0.75f, 1.0f};
  // The page shown when the window first appears.
  std::int32_t first = 0;
  // Shown over an empty page (none: no hint).
  engine::Ref<engine::SceneObject> emptyHint;

  // Shows page `index` (outside the pages: nothing changes).
  void Show(std::int32_t index);
  std::int32_t shown() const { return shown_; }

  void OnFirstFrame() override;
  void OnFrame() override;

  template <class V>
  void Fields(V& v) {
    v("tabs", tabs);
    v("pages", pages);
    v("scroll", scroll);
    v("selectedColor", selectedColor);
    v("normalColor", normalColor);
    v("first", first);
    v("emptyHint", emptyHint);
  }

 private:
  std::int32_t shown_ = -1;
};

}  // namespace farm
