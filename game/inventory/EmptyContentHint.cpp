#include "game/inventory/EmptyContentHint.hpp"

#include "engine/ui/RectTransform.hpp"

namespace farm {

void EmptyContentHint::OnFrame() {
  engine::SceneObject* shown = hint.get();
  if (shown == nullptr || !scroll) return;
  const engine::RectTransform* content = scroll->content.get();
  const bool empty = content == nullptr || content->object().children().empty();
  if (shown->activeSelf() != empty) {
    shown->SetActive(empty);
  } else {
    TickIdle();  // the content changes only by what the scene hears of
  }
}

}  // namespace farm
