// Lays the cells of one inventory container out in rows: fixed-size cells, left to right and
// top to bottom, and sizes the container to its rows so that its scroll view can reach them all.
#pragma once

#include <cstdint>

#include "engine/scene/Component.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Vector.hpp"

namespace farm {

class ItemGrid : public engine::ComponentOf<ItemGrid> {
 public:
  static constexpr const char* kTypeName = "ItemGrid";

  // Reference pixels.
  engine::Vec2 cellSize{150, 150};
  engine::Vec2 spacing{12, 12};
  engine::Vec2 padding{12, 12};
  std::int32_t columns = 5;

  // Places every child that stays (active, not being destroyed) at its slot, in child order.
  void Relayout();
  // Places the last child only (one just added after the others), leaving the others be.
  void PlaceLast();
  // Moves up the children after `gone` (a child leaving), leaving the ones before it be.
  void CloseGapOf(const engine::SceneObject& gone);

  template <class V>
  void Fields(V& v) {
    v("cellSize", cellSize);
    v("spacing", spacing);
    v("padding", padding);
    v("columns", columns);
  }

 private:
  void Place(engine::SceneObject& child, std::int32_t slot);
  void FitRows(std::int32_t cells);
  std::int32_t CountStaying() const;
  void Remember(std::int32_t staying);

  // The children that stay, as counted last, and the container's children as they were then:
  // a cell added after them needs no second count.
  struct Count {
    bool valid = false;
    std::uint64_t version = 0;
    std::size_t children = 0;
    std::int32_t staying = 0;
  };
  Count count_;
};

}  // namespace farm
