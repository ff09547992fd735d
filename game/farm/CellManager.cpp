#include "game/farm/CellManager.hpp"

#include <cmath>

#include "engine/scene/Scene.hpp"

namespace farm {

namespace {

// Nearest integer, a half going to the even one (2.5 → 2, 3.5 → 4, 0.5 → 0). A size below
// zero makes no grid.
std::int32_t GridDimension(float size) {
  const double value = size;
  double nearest = std::floor(value + 0.5);
  if (nearest - value == 0.5 && std::fmod(nearest, 2.0) != 0.0) nearest -= 1.0;
  return nearest > 0 ? static_cast<std::int32_t>(nearest) : 0;
}

}  // namespace

void CellManager::OnCreate() {
  cm = this;
}

void CellManager::OnDestroyed() {
  if (cm == this) cm = nullptr;
}

void CellManager::OnFirstFrame() {
  terrainSize = Grid2D<std::int32_t>(GridDimension(TerrainSize.x), GridDimension(TerrainSize.y));
  GenerateTerrain();
}

void CellManager::GenerateTerrain() {
  rows = terrainSize.Rows();
  columns = rows == 0 ? 0 : terrainSize.Length() / rows;
  Cells = Grid2D<engine::Ref<farm::Cell>>(rows, columns);
  if (!Cell) return;
  engine::SceneObject* parent = Terrain ? &Terrain->object() : nullptr;
  // Column by column, and row by row within a column. Row r, column c sits at
  // (r − c, (r + c) / 2): the lowest tile, (0, 0), at the origin.
  for (std::int32_t c = 0; c < columns; ++c) {
    for (std::int32_t r = 0; r < rows; ++r) {
      const engine::Vec3 position{static_cast<float>(r - c), 0.5f * static_cast<float>(r + c), 0};
      engine::SceneObject& tile = scene().Copy(*Cell, parent, position);
      Cells(r, c) = tile.GetComponent<farm::Cell>();
    }
  }
}

}  // namespace farm
