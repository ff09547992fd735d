// The warehouse window (opened and closed by its buttons, closed by any use of an inventory
// item), its registry and show-buttons, and the inventory window's empty hint and cell rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/Texture.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Item.hpp"
#include "game/inventory/EmptyContentHint.hpp"
#include "game/inventory/ItemGrid.hpp"
#include "game/inventory/WaregouseWindow.hpp"
#include "game/inventory/WarehouseCreateShowButton.hpp"
#include "game/inventory/WarehouseDatabase.hpp"
#include "tests/game/support/EventRecorder.hpp"

namespace farm {
namespace {

using ::testing::ElementsAre;

// Checks the warehouse's window, registry and buttons, and the layout helpers of the inventory
// window, each in a small scene built by hand. Objects are created in a loading block with their
// fields filled in, and a frame then starts them. After that the tests click buttons, send
// item-use events or change the content, and run another frame where the result is read from the
// components' update. The grid tests call the layout directly and compare rectangles, with
// MakeGrid providing a container whose slots are easy to work out.
class WarehouseTest : public ::testing::Test {
 protected:
  // EventsManager is static and outlives a test, so it is reset on both sides: nothing comes in
  // from an earlier test and nothing is passed on.
  void SetUp() override { EventsManager::ResetForTests(); }
  void TearDown() override { EventsManager::ResetForTests(); }
  void Frame() { scene.RunFrame(0.02f); }

  // A container of three columns on a canvas, laid out by its grid.
  struct Grid {
    engine::SceneObject* root = nullptr;
    engine::RectTransform* container = nullptr;
    ItemGrid* grid = nullptr;
  };
  // The scene is a parameter because the last test builds a grid on a new scene for each case and
  // not on the fixture's.
  static Grid MakeGrid(engine::Scene& scene) {
    Grid g;
    {
      auto loading = scene.BeginLoading();
      g.root = &scene.CreateObject("InventoryCanvas");
      g.root->AddComponent<engine::Canvas>().SetScreenSize({1280, 720});
      engine::SceneObject& products = scene.CreateObject("Products", g.root);
      g.container = &products.AddComponent<engine::RectTransform>();
      // With anchors and pivot at zero, the anchored position is the container's corner. The first
      // slot then lies at (100 + 4, 50 + 6) = (104, 56), the padding being added.
      g.container->anchorMin = g.container->anchorMax = g.container->pivot = {0, 0};
      g.container->anchoredPosition = {100, 50};
      // The height of 10 is just a start; the layout replaces it with what the rows need.
      g.container->sizeDelta = {500, 10};
      g.grid = &products.AddComponent<ItemGrid>();
      g.grid->cellSize = {100, 80};
      g.grid->spacing = {10, 5};
      g.grid->padding = {4, 6};
      g.grid->columns = 3;
    }
    // The grid starts in this frame with its sizes already set and no cells yet, so the tests
    // begin from an empty layout.
    scene.RunFrame(0.02f);
    return g;
  }

  engine::Scene scene;
};

TEST_F(WarehouseTest, OpensAndClosesByItsButtonsAndClosesWhenAnItemIsUsed) {
  WaregouseWindow* window = nullptr;
  engine::Button* open = nullptr;
  engine::Button* close = nullptr;
  {
    auto loading = scene.BeginLoading();
    open = &scene.CreateObject("WarehouseB").AddComponent<engine::Button>();
    engine::SceneObject& panel = scene.CreateObject("WarehouseWindow");
    close = &scene.CreateObject("CloseB", &panel).AddComponent<engine::Button>();
    window = &panel.AddComponent<WaregouseWindow>();
    window->anim = &panel.AddComponent<engine::Animator>();
    window->OpenB = open;
    window->CloseB = close;
  }
  Frame();
  // Recording starts once the window is set up, so the count covers just the closings that the
  // test brings about.
  EventRecorder closed(EventsManager::CloseWindowHandler);
  Item product;
  product.type = Item::Type::Product;
  Item bought;
  bought.type = Item::Type::FromShop;

  EXPECT_FALSE(window->Opened());
  EventsManager::OnUseItem(nullptr, &product);
  EXPECT_FALSE(window->Opened());
  EXPECT_EQ(closed.count(), 0u) << "closing a closed window does nothing";

  // A kept product and a bought object both close the window, so the kind of item makes no
  // difference.
  for (Item* used : {&product, &bought}) {
    open->Click();
    EXPECT_TRUE(window->Opened());
    EventsManager::OnUseItem(nullptr, used);
    EXPECT_FALSE(window->Opened());
  }
  open->Click();
  close->Click();
  EXPECT_FALSE(window->Opened());
  // Two closings by use and one by the button. The use sent while the window was closed adds none.
  EXPECT_EQ(closed.count(), 3u);
  // The animator's history tells the same story: openings and closings strictly alternate, without
  // a stray "Close" from the first use.
  EXPECT_THAT(window->anim->triggerHistory(),
              ElementsAre("Open", "Close", "Open", "Close", "Open", "Close"));
}

TEST_F(WarehouseTest, RegistersRecordsAfterTheSceneOnesAndShowButtonsTakeTheirPicture) {
  ItemWarehouse mill;
  ItemWarehouse bakery;
  auto picture = engine::Sprite::WholeTexture(engine::Texture::Solid("mill", 4, 4, 0xFFFFFFFFu));
  bakery.sprite = picture.get();
  WarehouseDatabase* database = nullptr;
  engine::Image* image = nullptr;
  {
    auto loading = scene.BeginLoading();
    engine::SceneObject& managers = scene.CreateObject("Managers");
    database = &managers.AddComponent<WarehouseDatabase>();
    // This record is in the list from the start, as if set in the scene, so records added later
    // must come after it.
    database->items.items.push_back({&mill});
    engine::SceneObject& button = scene.CreateObject("BakeryB");
    image = &button.AddComponent<engine::Image>();
    // The image sits on the same object as the show-button, which fills in the picture of its item
    // when it starts.
    button.AddComponent<WarehouseCreateShowButton>().item = &bakery;
  }
  Frame();
  EXPECT_EQ(WarehouseDatabase::warehouse, database);
  EXPECT_EQ(image->sprite(), picture.get());

  database->AddInWarehouse(&bakery);
  // Adding the same record again is not filtered out: the list below holds it twice.
  database->AddInWarehouse(&bakery);
  std::vector<ItemWarehouse*> registered;
  for (const WarehouseEntry& entry : database->items) registered.push_back(entry.item.get());
  EXPECT_THAT(registered, ElementsAre(&mill, &bakery, &bakery));
}

TEST_F(WarehouseTest, TheEmptyHintShowsWhileTheShownContentHasNoCell) {
  engine::ScrollView* scroll = nullptr;
  engine::SceneObject* hint = nullptr;
  std::vector<engine::RectTransform*> pages;
  {
    auto loading = scene.BeginLoading();
    engine::SceneObject& canvas = scene.CreateObject("InventoryCanvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& view = scene.CreateObject("Scroll", &canvas);
    view.AddComponent<engine::RectTransform>();
    scroll = &view.AddComponent<engine::ScrollView>();
    // Two pages share one scroll view, which shows one of them at a time. That lets the test tell
    // an empty page from an empty inventory.
    for (const char* name : {"Products", "FromShop"}) {
      pages.push_back(&scene.CreateObject(name, &view).AddComponent<engine::RectTransform>());
    }
    hint = &scene.CreateObject("Empty", &view);
    auto& empty = canvas.AddComponent<EmptyContentHint>();
    empty.scroll = scroll;
    empty.hint = hint;
  }
  Frame();
  EXPECT_TRUE(hint->activeSelf()) << "no content shown";

  scroll->SetContent(pages[0]);
  // The cell is put into the first page alone, which hides the hint as long as that page is the
  // one shown.
  engine::SceneObject& cell = scene.CreateObject("Cell", &pages[0]->object());
  Frame();
  EXPECT_FALSE(hint->activeSelf());
  scroll->SetContent(pages[1]);
  Frame();
  // The first page still has its cell, but the hint looks at the shown page, and that one is
  // empty.
  EXPECT_TRUE(hint->activeSelf());
  scroll->SetContent(pages[0]);
  Frame();
  EXPECT_FALSE(hint->activeSelf());
  // The cell leaves at the end of the frame; the next frame shows the hint.
  scene.Destroy(cell);
  Frame();
  Frame();
  EXPECT_TRUE(hint->activeSelf());
}

TEST_F(WarehouseTest, CellsLieInRowsAndTheContainerGrowsWithThem) {
  const Grid g = MakeGrid(scene);
  ItemGrid* grid = g.grid;
  engine::RectTransform* container = g.container;
  std::vector<engine::RectTransform*> cells;
  for (int i = 0; i < 5; ++i) {
    engine::SceneObject& cell = scene.CreateObject("Cell", &container->object());
    cells.push_back(&cell.AddComponent<engine::RectTransform>());
  }
  // The second cell is hidden before the layout runs, so it should use up no slot.
  cells[1]->object().SetActive(false);
  grid->Relayout();

  // Slots, left to right then down, skip the hidden cell.
  const std::vector<std::pair<float, float>> expected = {
      {104, 56}, {0, 0}, {214, 56}, {324, 56}, {104, 141}};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i == 1) continue;
    SCOPED_TRACE(i);
    const engine::ScreenRect r = cells[i]->rect();
    EXPECT_FLOAT_EQ(r.x, expected[i].first);
    EXPECT_FLOAT_EQ(r.y, expected[i].second);
    EXPECT_FLOAT_EQ(r.w, 100);
    EXPECT_FLOAT_EQ(r.h, 80);
  }
  // Top padding, two rows with one gap between them, and bottom padding: 177 in all.
  EXPECT_FLOAT_EQ(container->sizeDelta.y, 6 + 80 + 5 + 80 + 6);

  // A cell leaving moves the later ones up a slot; one added takes the next free slot alone.
  scene.Destroy(cells[0]->object());
  // The destroyed cell is still a child at this point, as no frame has run, so the grid is told
  // which one to leave out.
  grid->CloseGapOf(cells[0]->object());
  EXPECT_FLOAT_EQ(cells[2]->rect().x, 104);
  EXPECT_FLOAT_EQ(cells[4]->rect().x, 324);
  EXPECT_FLOAT_EQ(cells[4]->rect().y, 56);
  // Three visible cells fit into one row, so the container shrinks to 6 + 80 + 6 = 92.
  EXPECT_FLOAT_EQ(container->sizeDelta.y, 6 + 80 + 6);
  auto& added =
      scene.CreateObject("Cell", &container->object()).AddComponent<engine::RectTransform>();
  // The added cell is the fourth visible one, so it starts the second row and the container grows
  // back to two rows. The cells before it keep their places.
  grid->PlaceLast();
  EXPECT_FLOAT_EQ(added.rect().x, 104);
  EXPECT_FLOAT_EQ(added.rect().y, 141);
  EXPECT_FLOAT_EQ(cells[4]->rect().x, 324);
  EXPECT_FLOAT_EQ(container->sizeDelta.y, 6 + 80 + 5 + 80 + 6);
}

// A cell added last takes the slot a count of the cells before it gives, whatever happened
// to them since the grid last looked (cells arrive as the inventory brings them: made
// elsewhere, then put into the container).
TEST_F(WarehouseTest, ACellAddedLastTakesTheSlotACountGivesWhateverHappenedBefore) {
  // Each case changes the five cells already placed before a sixth arrives, which would upset a
  // grid that merely kept a running count.
  struct Case {
    const char* what;
    std::function<void(engine::Scene&, std::vector<engine::SceneObject*>& cells)> meanwhile;
  };
  const std::vector<Case> cases = {
      {"nothing", [](engine::Scene&, std::vector<engine::SceneObject*>&) {}},
      {"one hidden", [](engine::Scene&,
                        std::vector<engine::SceneObject*>& cells) { cells[1]->SetActive(false); }},
      {"one shown again",
       [](engine::Scene& s, std::vector<engine::SceneObject*>& cells) {
         cells[1]->SetActive(false);
         // The frame in between gives the grid a chance to see the cell hidden before it returns.
         s.RunFrame(0.02f);
         cells[1]->SetActive(true);
       }},
      {"one being destroyed",
       [](engine::Scene& s, std::vector<engine::SceneObject*>& cells) { s.Destroy(*cells[2]); }},
      {"one without its layout",
       [](engine::Scene&, std::vector<engine::SceneObject*>& cells) {
         cells[0]->RemoveComponent(*cells[0]->GetComponent<engine::RectTransform>());
       }},
      {"one taken out",
       [](engine::Scene&, std::vector<engine::SceneObject*>& cells) {
         // The cell leaves the container but stays alive in the scene, so the grid gets no
         // destruction to notice.
         cells[3]->SetParent(nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Scene fresh;  // each case on a scene of its own
    const Grid g = MakeGrid(fresh);
    std::vector<engine::SceneObject*> cells;
    auto add = [&] {
      // The cell is made under the canvas and then moved, so it joins the container with its
      // layout component already on it. Placing it has to come after the move.
      engine::SceneObject& cell = fresh.CreateObject("Cell", g.root);
      cell.AddComponent<engine::RectTransform>();
      cell.SetParent(&g.container->object());
      g.grid->PlaceLast();
      cells.push_back(&cell);
      return cell.GetComponent<engine::RectTransform>();
    };
    // Five cells fill the first row and two slots of the second. If nothing changes, the sixth
    // belongs at (324, 141); with one hidden it belongs a slot earlier, at (214, 141).
    for (int i = 0; i < 5; ++i) add();
    c.meanwhile(fresh, cells);
    engine::RectTransform* last = add();
    // The rectangle is copied before the full layout, which may move the cell; comparing the two
    // shows whether the quick placement was right.
    const engine::ScreenRect placed = last->rect();
    g.grid->Relayout();  // every staying cell at the slot a full count gives it
    EXPECT_FLOAT_EQ(placed.x, last->rect().x);
    EXPECT_FLOAT_EQ(placed.y, last->rect().y);
    // And the next one goes after it.
    engine::RectTransform* next = add();
    const engine::ScreenRect after = next->rect();
    g.grid->Relayout();
    EXPECT_FLOAT_EQ(after.x, next->rect().x);
    EXPECT_FLOAT_EQ(after.y, next->rect().y);
  }
}

}  // namespace
}  // namespace farm
