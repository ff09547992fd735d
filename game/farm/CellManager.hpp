// CellManager: lays out the terrain tiles, copies of one tile template, in a diamond grid when
// the scene starts.
#pragma once

#include <cstdint>

#include "engine/scene/Component.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Vector.hpp"
#include "game/farm/Cell.hpp"
#include "game/farm/Grid2D.hpp"

namespace farm {

class CellManager : public engine::ComponentOf<CellManager> {
 public:
  static constexpr const char* kTypeName = "CellManager";

  static inline CellManager* cm = nullptr;

  // x: the number of rows, y: the number of columns (each taken to the nearest integer).
  engine::Vec2 TerrainSize{10, 10};
  // The tile template copied for every grid position.
  engine::Ref<engine::SceneObject> Cell;
  // Parent of every tile.
  engine::Ref<engine::Transform> Terrain;
  // Only its dimensions are used.
  Grid2D<std::int32_t> terrainSize;
  // The tile's Cell by (row, column); none where a tile carries none.
  Grid2D<engine::Ref<farm::Cell>> Cells;
  std::int32_t rows = 0;
  std::int32_t columns = 0;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;
  void GenerateTerrain();

  template <class V>
  void Fields(V& v) {
    v("TerrainSize", TerrainSize);
    v("Cell", Cell);
    v("Terrain", Terrain);
    v("rows", rows);
    v("columns", columns);
  }
};

}  // namespace farm
