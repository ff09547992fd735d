/*
 * Gives each child a slot by its order among those that stay, so hidden or departing children take
 * no room. Relayout walks the whole container, while PlaceLast and CloseGapOf move only what one
 * arrival or departure affects. All of them finish by fitting the container's height. They share
 * count_, which PlaceLast reuses only when the child list's version and size show a single
 * addition.
 */
#include "game/inventory/ItemGrid.hpp"

#include <algorithm>

#include "engine/ui/RectTransform.hpp"

namespace farm {

namespace {

// Place uses the RectTransform without a null check, so only children that pass this test may
// reach it.
bool Stays(const engine::SceneObject& child) {
  return !child.PendingDestroy() && child.activeSelf() &&
         child.GetComponent<engine::RectTransform>() != nullptr;
}

}  // namespace

void ItemGrid::Place(engine::SceneObject& child, std::int32_t slot) {
  auto* rect = child.GetComponent<engine::RectTransform>();
  // At least one column, since zero would divide by zero. With the default sizes, slot 7 is column
  // 2, row 1, at (12 + 2 * 162, 12 + 162) = (336, 174).
  const std::int32_t per_row = std::max<std::int32_t>(columns, 1);
  const auto column = static_cast<float>(slot % per_row);
  const auto row = static_cast<float>(slot / per_row);
  rect->anchorMin = {0, 0};
  rect->anchorMax = {0, 0};
  rect->pivot = {0, 0};
  rect->sizeDelta = cellSize;
  rect->SetAnchoredPosition(
      {padding.x + column * (cellSize.x + spacing.x), padding.y + row * (cellSize.y + spacing.y)});
}

void ItemGrid::FitRows(std::int32_t cells) {
  auto* own = object().GetComponent<engine::RectTransform>();
  if (own == nullptr) return;
  const std::int32_t per_row = std::max<std::int32_t>(columns, 1);
  // Rounds up: 7 cells in 5 columns give 11 / 5 = 2 rows, a default height of 24 + 300 + 12 = 336.
  const std::int32_t rows = (cells + per_row - 1) / per_row;
  own->sizeDelta.y = 2 * padding.y + static_cast<float>(rows) * cellSize.y +
                     static_cast<float>(std::max<std::int32_t>(rows - 1, 0)) * spacing.y;
}

std::int32_t ItemGrid::CountStaying() const {
  std::int32_t staying = 0;
  for (const auto& child : object().children()) staying += Stays(*child) ? 1 : 0;
  return staying;
}

void ItemGrid::Remember(std::int32_t staying) {
  count_ = {true, object().childrenVersion(), object().children().size(), staying};
}

void ItemGrid::Relayout() {
  std::int32_t slot = 0;
  for (const auto& child : object().children()) {
    if (!Stays(*child)) continue;
    Place(*child, slot);
    ++slot;
  }
  FitRows(slot);
  Remember(slot);
}

void ItemGrid::CloseGapOf(const engine::SceneObject& gone) {
  std::int32_t slot = 0;
  bool after = false;
  for (const auto& child : object().children()) {
    if (child.get() == &gone) {
      after = true;
      continue;
    }
    if (!Stays(*child)) continue;
    // Earlier children are counted but not moved, so the slot is already right for the first later
    // one.
    if (after) Place(*child, slot);
    ++slot;
  }
  FitRows(slot);
  // `gone` is still a child until the end of the frame: counted again when next asked.
  count_.valid = false;
}

void ItemGrid::PlaceLast() {
  const auto& children = object().children();
  if (children.empty()) return;
  engine::SceneObject& last = *children.back();
  // Since the last count only this child joined (one change, one more child): the others
  // stand as they were counted, so a full container takes a cell without a walk over it.
  const bool only_joined = count_.valid && count_.version + 1 == object().childrenVersion() &&
                           count_.children + 1 == children.size();
  // A fresh count includes the last child if it stays, so it is taken off to leave that child's
  // slot.
  const std::int32_t before = only_joined ? count_.staying : CountStaying() - (Stays(last) ? 1 : 0);
  if (!Stays(last)) {
    FitRows(before);
    Remember(before);
    return;
  }
  Place(last, before);
  FitRows(before + 1);
  Remember(before + 1);
}

}  // namespace farm
