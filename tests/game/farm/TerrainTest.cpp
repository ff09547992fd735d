// The terrain grid: sizes, the order and places the tiles are made in, and growing a cell with
// the scaling items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/farm/Item.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"

namespace farm {
namespace {

// Builds a cell grid in a fresh scene, runs it for one frame and checks what was generated:
// dimensions, tile order, tile places, and the static pointers CellManager::cm and Cell::c.
// Generate fills the manager's fields before that frame, and the tests then read rows, columns and
// the children of Terrain. The last test needs no grid: it makes two cells directly and sends them
// items through EventsManager, so their growth depends on whether a frame has already run for
// them.
class TerrainTest : public FarmSceneFixture {
 protected:
  TerrainTest() {
    tile = MakeTemplate("Tile");
    tile->AddComponent<engine::Collider>();
    tile->AddComponent<Cell>();
  }

  CellManager& Generate(engine::Vec2 size) {
    // Terrain is an object apart from the manager's own, so its children are the tiles alone and
    // their number can be compared with rows times columns.
    engine::SceneObject& terrain = scene.CreateObject("Terrain");
    auto& manager = scene.CreateObject("Cells").AddComponent<CellManager>();
    manager.TerrainSize = size;
    manager.Cell = tile.get();
    manager.Terrain = terrain.transform();
    // The size, tile and parent must be set before this frame, since the tests read the finished
    // grid as soon as Generate returns.
    scene.RunFrame(kFrame);
    return manager;
  }
  static std::vector<engine::Vec2> TilePositions(const CellManager& manager) {
    std::vector<engine::Vec2> out;
    // Children come in the order they were added, so comparing this list checks the order of
    // creation as well as the places.
    for (const auto& child : manager.Terrain->object().children()) {
      out.push_back(child->transform().position().xy());
    }
    return out;
  }

  std::unique_ptr<engine::SceneObject> tile;
};

struct SizeCase {
  engine::Vec2 size;
  int rows, columns;
};

class TerrainSizeTest : public TerrainTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TerrainSizeTest, SizeIsTakenToTheNearestIntegerHalvesToEven) {
  CellManager& manager = Generate(GetParam().size);
  EXPECT_EQ(CellManager::cm, &manager);
  EXPECT_EQ(manager.rows, GetParam().rows);
  EXPECT_EQ(manager.columns, GetParam().columns);
  EXPECT_EQ(manager.Terrain->childCount(),
            static_cast<std::size_t>(GetParam().rows * GetParam().columns));
  // With a zero dimension there is no tile to index. Otherwise the tile in the last row and column
  // is the last one made, and so the one Cell::c points to.
  if (manager.rows * manager.columns > 0) {
    EXPECT_EQ(Cell::c, manager.Cells(manager.rows - 1, manager.columns - 1).get());
  }
}

// 2.5 going to 2 and 3.5 to 4 tell halves-to-even from rounding up, which would give 3 and 4. A
// size of 0.5 becomes 0, so the grid is empty whatever the other dimension is.
INSTANTIATE_TEST_SUITE_P(Sizes, TerrainSizeTest,
                         ::testing::Values(SizeCase{{10, 10}, 10, 10}, SizeCase{{3, 2}, 3, 2},
                                           SizeCase{{2.5f, 3.5f}, 2, 4}, SizeCase{{0.5f, 7}, 0, 0},
                                           SizeCase{{4, 0.5f}, 4, 0}));

TEST_F(TerrainTest, TilesAreMadeColumnByColumnInADiamond) {
  CellManager& manager = Generate({3, 2});
  // (r, c) = (0, 0), (1, 0), (2, 0), (0, 1), (1, 1), (2, 1) at (r − c, (r + c) / 2).
  const std::vector<engine::Vec2> expected = {{0, 0},     {1, 0.5f}, {2, 1},
                                              {-1, 0.5f}, {0, 1},    {1, 1.5f}};
  EXPECT_EQ(TilePositions(manager), expected);
  // With three rows, tile (r, c) is child c * 3 + r: (1, 0) is child 1 and (0, 1) is child 3.
  EXPECT_EQ(&manager.Cells(1, 0)->object(), manager.Terrain->object().children()[1].get());
  EXPECT_EQ(&manager.Cells(0, 1)->object(), manager.Terrain->object().children()[3].get());
}

TEST_F(TerrainTest, DefaultGridSpansNineUnitsEachWay) {
  CellManager& manager = Generate({10, 10});
  EXPECT_EQ(manager.Cells(9, 0)->transform().position().xy(), (engine::Vec2{9, 4.5f}));
  EXPECT_EQ(manager.Cells(0, 9)->transform().position().xy(), (engine::Vec2{-9, 4.5f}));
  // Starting from zero is sound because tile (0, 0) lies at the origin. The top is tile (9, 9) at
  // y = (9 + 9) / 2 = 9.
  float min_x = 0, max_x = 0, max_y = 0;
  for (engine::Vec2 p : TilePositions(manager)) {
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    max_y = std::max(max_y, p.y);
  }
  EXPECT_EQ(min_x, -9);
  EXPECT_EQ(max_x, 9);
  EXPECT_EQ(max_y, 9);
}

TEST_F(TerrainTest, SingleInstancesAreClearedWhenTheirObjectIsDestroyed) {
  CellManager& manager = Generate({2, 1});
  const Cell* latest = manager.Cells(1, 0).get();
  ASSERT_EQ(Cell::c, latest);
  // An older cell going leaves the latest in place.
  scene.Destroy(manager.Cells(0, 0)->object());
  scene.RunFrame(kFrame);
  EXPECT_EQ(Cell::c, latest);
  scene.Destroy(manager.Cells(1, 0)->object());
  scene.RunFrame(kFrame);
  EXPECT_EQ(Cell::c, nullptr);
  scene.Destroy(manager.object());
  scene.RunFrame(kFrame);
  EXPECT_EQ(CellManager::cm, nullptr);
}

TEST_F(TerrainTest, ScalingItemsGrowTheCellAndOtherItemsDoNothing) {
  Item small, medium, large, seeds;
  Cell& cell = scene.CreateObject("Ground").AddComponent<Cell>();
  cell.x1 = &small;
  cell.x2 = &medium;
  cell.x3 = &large;
  scene.RunFrame(kFrame);  // subscribes to item use

  EventsManager::OnUseItem(nullptr, &seeds);
  cell.Scale(0);
  cell.Scale(-2);
  EXPECT_EQ(cell.ScaleFactor, 0);
  EXPECT_EQ(cell.transform().localScale(), (engine::Vec3{1, 1, 1}));

  // Small adds 1 and medium adds 2, so the factor is 3. The vector keeps just the last step of 2,
  // while the object's scale adds up: 1 + 1 + 2 = 4.
  EventsManager::OnUseItem(nullptr, &small);
  EventsManager::OnUseItem(nullptr, &medium);
  EXPECT_EQ(cell.ScaleFactor, 3);
  EXPECT_EQ(cell.scaleVector, (engine::Vec3{2, 2, 2}));
  EXPECT_EQ(cell.transform().localScale(), (engine::Vec3{4, 4, 4}));

  // Restoring the saved factor gives the same cell.
  Cell& restored = scene.CreateObject("Restored").AddComponent<Cell>();
  // A new cell becomes the latest as soon as it is added, before any frame runs.
  EXPECT_EQ(Cell::c, &restored);
  restored.Scale(3);
  EXPECT_EQ(restored.ScaleFactor, 3);
  EXPECT_EQ(restored.transform().localScale(), (engine::Vec3{4, 4, 4}));
  EventsManager::OnUseItem(nullptr, &large);  // not yet subscribed: its first frame is to come
  EXPECT_EQ(restored.ScaleFactor, 3);
  EXPECT_EQ(cell.ScaleFactor, 6);
}

}  // namespace
}  // namespace farm
