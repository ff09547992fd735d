#include "game/inventory/ItemGrid.hpp"

#include <algorithm>

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace farm {

void ItemGrid::Relayout() {
  const std::int32_t per_row = std::max<std::int32_t>(columns, 1);
  std::int32_t slot = 0;
  for (const auto& child : object().children()) {
    if (child->PendingDestroy() || !child->activeSelf()) continue;
    auto* rect = child->GetComponent<engine::RectTransform>();
    if (rect == nullptr) continue;
    const auto column = static_cast<float>(slot % per_row);
    const auto row = static_cast<float>(slot / per_row);
    rect->anchorMin = {0, 0};
    rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->sizeDelta = cellSize;
    rect->SetAnchoredPosition({padding.x + column * (cellSize.x + spacing.x),
                               padding.y + row * (cellSize.y + spacing.y)});
    ++slot;
  }
  if (auto* own = object().GetComponent<engine::RectTransform>()) {
    const std::int32_t rows = (slot + per_row - 1) / per_row;
    const float height = 2 * padding.y + static_cast<float>(rows) * cellSize.y +
                         static_cast<float>(std::max<std::int32_t>(rows - 1, 0)) * spacing.y;
    own->sizeDelta.y = height;
  }
}

}  // namespace farm
