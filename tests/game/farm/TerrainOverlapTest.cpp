// A building being placed, dragged frame by frame over the generated terrain: the physics world
// reports its overlaps with the diamond tiles and with a placed building, and the overlap rules
// decide where it may be put down.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/PhysicsWorld.hpp"
#include "game/farm/Building.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"

namespace farm {
namespace {

class TerrainOverlapTest : public FarmSceneFixture {
 protected:
  TerrainOverlapTest() {
    scene.AddService(std::make_unique<engine::PhysicsWorld>());
    // A tile is a diamond two units wide and one high; neighbours share an edge.
    tile_ = MakeTemplate("Tile");
    auto& diamond = tile_->AddComponent<engine::Collider>();
    diamond.shape = engine::Collider::Shape::Polygon;
    diamond.points = {{0, -0.5f}, {1, 0}, {0, 0.5f}, {-1, 0}};
    tile_->AddComponent<Cell>();

    mill_ = MakeKindTemplate<Building>("Mill");
    mill_->GetComponent<engine::Collider>()->size = {0.2f, 0.2f};

    // A 3 × 3 plot: tile (row r, column c) is centred on (r − c, (r + c) / 2).
    engine::SceneObject& terrain = scene.CreateObject("Terrain");
    auto& cells = scene.CreateObject("CellManager").AddComponent<CellManager>();
    cells.TerrainSize = {3, 3};
    cells.Cell = tile_.get();
    cells.Terrain = terrain.transform();
    scene.RunFrame(kFrame);
  }

  // What the placement controller does with a fresh copy: off, red, where the finger is.
  Building& Spawn(engine::Vec2 at) {
    engine::SceneObject& copy = scene.Copy(*mill_, nullptr, {at.x, at.y, 0});
    auto& mill = *copy.GetComponent<Building>();
    mill.SetEnabled(false);
    mill.CantBuild();
    return mill;
  }
  // A building confirmed where it stands (on a tile), solid from then on.
  Building& Placed(engine::Vec2 at) {
    Building& mill = Spawn(at);
    mill.InCell = true;
    mill.CanBuild();
    mill.SetBuild();
    scene.RunFrame(kFrame);
    return mill;
  }

  std::unique_ptr<engine::SceneObject> tile_;
  std::unique_ptr<engine::SceneObject> mill_;
};

struct Step {
  const char* where;
  engine::Vec2 position;
  bool in_cell;
  bool can_build;
};

TEST_F(TerrainOverlapTest, ADraggedBuildingIsBuildableOnlyOverTilesAndOffOtherObjects) {
  Building& dragged = Spawn({0, -3});
  const Step steps[] = {
      {"below the plot", {0, -3}, false, false},
      {"still below the plot", {0, -3}, false, false},
      {"moved onto tile (0, 0): the first report only notes the cell", {0, 0}, true, false},
      {"over tile (0, 0) again: buildable", {0, 0}, true, true},
      {"across the edge to tile (1, 0): both tiles", {0.5f, 0.25f}, true, true},
      {"wholly on tile (1, 0): leaving tile (0, 0) turns it red", {1, 0.5f}, false, false},
      {"on tile (1, 0): the cell is noted", {1, 0.5f}, true, false},
      {"on tile (1, 0): buildable again", {1, 0.5f}, true, true},
      {"right of the plot, off every tile", {3.5f, 1}, false, false},
      {"right of the plot, however long", {3.5f, 1}, false, false},
      {"back onto tile (2, 0)", {1.7f, 1}, true, false},
      {"on tile (2, 0)", {1.7f, 1}, true, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.where);
    dragged.transform().SetPosition({step.position.x, step.position.y, 0});
    scene.RunFrame(kFrame);
    EXPECT_EQ(dragged.InCell, step.in_cell);
    EXPECT_EQ(dragged.CanBuilded, step.can_build);
    EXPECT_EQ(dragged.spriteRenderer()->color(),
              step.can_build ? engine::Color::White() : engine::Color::Red());
  }
}

TEST_F(TerrainOverlapTest, APlacedBuildingTurnsTheDraggedOneRedAndKeepsItsOwnLook) {
  Building& placed = Placed({2, 1});  // the centre of tile (2, 0)
  Building& dragged = Spawn({1.7f, 1});
  scene.RunFrame(kFrame);
  scene.RunFrame(kFrame);
  ASSERT_TRUE(dragged.CanBuilded);

  // Over the placed building (and the same tile): every step the tile's report makes it
  // buildable and the building's report, which follows, makes it red again.
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    dragged.transform().SetPosition({2, 1, 0});
    scene.RunFrame(kFrame);
    EXPECT_FALSE(dragged.CanBuilded);
    EXPECT_EQ(dragged.spriteRenderer()->color(), engine::Color::Red());
    // The placed building is told of the pair too, but takes no part: it is solid.
    EXPECT_EQ(placed.spriteRenderer()->color(), engine::Color::White());
    EXPECT_TRUE(placed.CanBuilded);
  }

  // Off the building, still on the tile: white again at once.
  dragged.transform().SetPosition({1.7f, 1, 0});
  scene.RunFrame(kFrame);
  EXPECT_TRUE(dragged.CanBuilded);
  EXPECT_TRUE(dragged.InCell);
  EXPECT_EQ(dragged.spriteRenderer()->color(), engine::Color::White());
}

// Over a placed building the dragged one is red; a quick drag off the plot ends both pairs in
// one step. Whichever end report comes first, it must not come out buildable off every tile.
TEST_F(TerrainOverlapTest, DraggedOffThePlotFromOverAPlacedBuildingInOneStepStaysRed) {
  Placed({2, 1});
  Building& dragged = Spawn({2, 1});
  for (int frame = 0; frame < 3; ++frame) scene.RunFrame(kFrame);
  ASSERT_FALSE(dragged.CanBuilded);
  ASSERT_TRUE(dragged.InCell);

  dragged.transform().SetPosition({6, -4, 0});
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    scene.RunFrame(kFrame);
    EXPECT_FALSE(dragged.CanBuilded);
    EXPECT_FALSE(dragged.InCell);
    EXPECT_EQ(dragged.spriteRenderer()->color(), engine::Color::Red());
  }
}

TEST_F(TerrainOverlapTest, EndReportsInEitherOrderLeaveAnObjectOffEveryCellUnbuildable) {
  Building& placed = Placed({2, 1});
  engine::Collider& tile =
      *scene.FindActive("Terrain")->children().front()->GetComponent<engine::Collider>();
  engine::Collider& building = *placed.object().GetComponent<engine::Collider>();
  struct Order {
    const char* name;
    engine::Collider* first;
    engine::Collider* second;
  };
  for (const Order& order : {Order{"tile, then building", &tile, &building},
                             Order{"building, then tile", &building, &tile}}) {
    SCOPED_TRACE(order.name);
    Building& dragged = Spawn({20, 20});  // far off the plot: no report of its own
    dragged.InCell = true;                // as over a tile and the placed building
    dragged.CantBuild();
    dragged.OnOverlapEnd(*order.first);
    dragged.OnOverlapEnd(*order.second);
    EXPECT_FALSE(dragged.CanBuilded);
    EXPECT_FALSE(dragged.InCell);
    EXPECT_EQ(dragged.spriteRenderer()->color(), engine::Color::Red());
  }
}

// Confirming makes the collider solid, which ends its pair with the tile: the end report must not
// turn the new building red.
TEST_F(TerrainOverlapTest, AConfirmedBuildingKeepsItsLookWhenItsOverlapsEnd) {
  Building& mill = Spawn({1, 0.5f});
  scene.RunFrame(kFrame);
  scene.RunFrame(kFrame);
  ASSERT_TRUE(mill.CanBuilded);
  mill.SetBuild();
  for (int frame = 0; frame < 3; ++frame) scene.RunFrame(kFrame);
  EXPECT_EQ(mill.spriteRenderer()->color(), engine::Color::White());
  EXPECT_TRUE(mill.InCell);
  EXPECT_TRUE(mill.CanBuilded);
}

}  // namespace
}  // namespace farm
