// The inventory: cells sorted by kind, items arriving from each source, using each kind
// (objects bought into the inventory are placed, terrain items grow the plot, machinery fuels
// the machines, the rest is never spent), and the cell waiting for its placement's confirmation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "game/actions/TechniqueManager.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Building.hpp"
#include "game/inventory/LockDuringPlacement.hpp"
#include "tests/game/inventory/InventoryScene.hpp"
#include "tests/game/support/EventRecorder.hpp"

namespace farm {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Follows items through the inventory: they arrive by AddObject or by an event, become cells in
// Objects and in the container of their kind, and leave when they are spent. What a tap does
// depends on the item: Use announces it, starts a placement through the placement controller, or
// just writes the info line. For a bought object the removal waits, so the later tests confirm or
// cancel placements and watch pendingRemoval and Objects. The scene's single controller and the
// static events tie these steps together, which makes the order of calls matter.
TEST(Inventory, SortsCellsIntoTheContainerOfTheirKindInOrderOfArrival) {
  InventoryScene t;
  // The recorder has to exist before the first item is added, or the count of arrivals below would
  // fall short.
  EventRecorder announced(EventsManager::onItemGetting);
  Item odd;
  odd.Name = "Странный предмет";
  odd.type = static_cast<Item::Type>(7);

  t.inventory->AddObject(t.wheat);
  t.inventory->AddObject(t.booster);
  t.BuyIntoInventory(*t.s.house.record->objectTemplate, t.shopPicture.get());
  t.inventory->AddObject(t.tractor);
  t.inventory->AddObject(t.x1);
  ItemCell* stray = t.inventory->AddObject(&odd);

  EXPECT_THAT(InventoryScene::Shown(*t.inventory->Boosters),
              ElementsAre("Удобрение", "Расширение x1"));
  EXPECT_THAT(InventoryScene::Shown(*t.inventory->Technic), ElementsAre("Трактор"));
  EXPECT_THAT(InventoryScene::Shown(*t.inventory->Products), ElementsAre("Пшеница"));
  EXPECT_THAT(InventoryScene::Shown(*t.inventory->FromShop), ElementsAre("Мельница"));
  // A kind outside the four stays where the cell was made.
  ASSERT_NE(stray, nullptr);
  EXPECT_EQ(stray->object().parent(), &t.inventory->object());

  std::vector<Item::Type> kinds;
  // Objects keeps one order of arrival across the containers, and the item of unknown kind is
  // listed there too.
  for (const auto& cell : t.inventory->Objects) kinds.push_back(cell->type);
  EXPECT_THAT(kinds, ElementsAre(Item::Type::Product, Item::Type::Booster, Item::Type::FromShop,
                                 Item::Type::Technic, Item::Type::Booster, odd.type));
  // Five calls of AddObject and one purchase: a bought object is announced like any other item.
  EXPECT_EQ(announced.count(), 6u);
  EXPECT_EQ(std::get<0>(announced.calls().front()), t.wheat);
}

TEST(Inventory, ItemsArriveOnCollectAsPrizesAndFromPurchases) {
  InventoryScene t;
  Buildable& crop = *t.s.crop.record->objectTemplate;
  Buildable& house = *t.s.house.record->objectTemplate;

  crop.set_ItemProfit(nullptr);
  EventsManager::OnCollected(&crop);
  EXPECT_THAT(t.inventory->Objects, IsEmpty()) << "no item profit, no cell";

  crop.set_ItemProfit(t.wheat);
  EventsManager::OnCollected(&crop);
  // An item can also be handed straight to an inventory by this event, without a crop or a
  // purchase.
  EventsManager::GetItem(t.inventory, t.x2);
  t.BuyIntoInventory(house, t.shopPicture.get());
  t.BuyIntoInventory(house, nullptr);

  ASSERT_EQ(t.inventory->Objects.size(), 4u);
  EXPECT_EQ(t.Cell(0).item.get(), t.wheat);
  EXPECT_EQ(t.Cell(1).item.get(), t.x2);
  // Two purchases of one object are two cells, each with an item of its own.
  for (std::size_t i : {2u, 3u}) {
    const ItemCell& bought = t.Cell(i);
    EXPECT_EQ(bought.type, Item::Type::FromShop);
    EXPECT_EQ(bought.item->buildable.get(), &house);
    EXPECT_EQ(bought.Name->text, "Мельница");
  }
  // Both cells refer to the same template, but separate items let one be used up without touching
  // the other.
  EXPECT_NE(t.Cell(2).item.get(), t.Cell(3).item.get());
  EXPECT_EQ(t.Cell(2).Icon->sprite(), t.shopPicture.get());
  // Without the buy window's picture the cell shows the one the shop shows for the entry.
  t.s.house.record->Preview = t.shopPicture.get();
  t.BuyIntoInventory(house, nullptr);
  EXPECT_EQ(t.Cell(4).Icon->sprite(), t.shopPicture.get());
}

TEST(Inventory, ACellShowsTheRecordNameThenTheObjectNameThenTheItemName) {
  InventoryScene t;
  Item named;
  named.Name = "Предмет";
  named.buildable = t.fence;
  t.fence->set_objectName("Изгородь");

  EXPECT_EQ(ItemCell::ShownName(named), "Забор");
  // An empty name counts as missing. Emptying the names one after another lets the next in line
  // show through.
  t.fenceRecord->Name.clear();
  EXPECT_EQ(ItemCell::ShownName(named), "Изгородь");
  t.fence->set_objectName("");
  EXPECT_EQ(ItemCell::ShownName(named), "Предмет");
  named.buildable = nullptr;
  EXPECT_EQ(ItemCell::ShownName(named), "Предмет");
}

TEST(Inventory, AnItemATapCantUseIsNeverSpentAndItsOneCellSaysHowManyThereAre) {
  InventoryScene t;
  EventRecorder used(EventsManager::UseItemHandler);
  ItemCell* first = t.inventory->AddObject(t.wheat);
  ItemCell* second = t.inventory->AddObject(t.wheat);
  ItemCell* booster = t.inventory->AddObject(t.booster);
  t.s.plot.Frame();

  // Every item keeps a cell of its own (and its element in the save); the pile shows one.
  ASSERT_EQ(t.inventory->Objects.size(), 3u);
  // The count covers hidden cells too, so it gives 2 while just the first of the pair is active.
  EXPECT_EQ(t.inventory->CountOf(t.wheat), 2u);
  EXPECT_TRUE(first->object().activeSelf());
  EXPECT_FALSE(second->object().activeSelf());
  EXPECT_EQ(first->CountT->text, "×2");
  EXPECT_TRUE(first->CountT->object().activeSelf());
  EXPECT_FALSE(booster->CountT->object().activeSelf()) << "a single item shows no count";

  // The info line tells the size of the pile, and for the booster it says 1 although the cell
  // itself shows no count.
  const struct {
    ItemCell* cell;
    const char* info;
  } taps[] = {{first, "Пшеница: 2 шт."}, {booster, "Удобрение: 1 шт."}};
  for (const auto& tap : taps) {
    tap.cell->Use();
    EXPECT_EQ(t.inventory->ItemInfoT->text, tap.info);
  }
  EXPECT_TRUE(used.empty()) << "nothing to use it for: no use is announced";
  EXPECT_EQ(t.inventory->Objects.size(), 3u);
  EXPECT_FALSE(first->object().PendingDestroy());

  // When the shown cell of a pile goes, the next one takes its place with the new count.
  t.inventory->DeleteObject(*first);
  // The removed cell is gone from the pile, and after a frame the cell that was hidden stands for
  // it, now without a count because it is the last one.
  t.s.plot.Frame();
  EXPECT_TRUE(second->object().activeSelf());
  EXPECT_FALSE(second->CountT->object().activeSelf());
  EXPECT_THAT(InventoryScene::Shown(*t.inventory->Products), ElementsAre("Пшеница"));
  // A window that opens starts without the line of the last tap.
  EventsManager::OpenWindow(nullptr);
  EXPECT_EQ(t.inventory->ItemInfoT->text, "");
}

TEST(Inventory, MachineryIsSpentAtOnceWhenTheMachinesCanUseIt) {
  InventoryScene t;
  EventRecorder used(EventsManager::UseItemHandler);
  ItemCell* tractor = t.inventory->AddObject(t.tractor);
  // Without machines on the farm a machinery item is kept like a product.
  tractor->Use();
  // With no machines the tap announces no use and the cell stays, so the same cell can be used
  // again further down.
  EXPECT_TRUE(used.empty());
  EXPECT_EQ(t.inventory->Objects.size(), 1u);

  TechniqueManager& machines =
      t.s.plot.scene.CreateObject("Machinery").AddComponent<TechniqueManager>();
  // The frame lets the new manager start; the check after it makes sure that the tap below meets a
  // running one.
  t.s.plot.Frame();
  ASSERT_EQ(TechniqueManager::instance, &machines);
  tractor->Use();
  // The announcement carries the cell together with its item, so a listener can tell which cell
  // was tapped.
  EXPECT_THAT(used.calls(), ElementsAre(std::make_tuple(tractor, t.tractor)));
  EXPECT_TRUE(t.inventory->Objects.empty());
  // The cell leaves Objects at once, but its scene object is just marked and lasts until a frame
  // runs. That is why the pointer can still be read here and passed to DeleteObject again.
  EXPECT_TRUE(tractor->object().PendingDestroy());
  EXPECT_EQ(t.s.manager().currentBuilding(), nullptr);
  // A second removal of the same cell does nothing.
  t.inventory->DeleteObject(*tractor);
  EXPECT_TRUE(t.inventory->Objects.empty());
}

TEST(Inventory, TerrainItemsGrowThePlotByOneTwoOrThree) {
  InventoryScene t;
  // The growth is measured from the plot's own starting scale, so the test doesn't depend on that
  // scale being 1.
  const engine::Vec3 before = t.terrain->transform().localScale();
  // Each item is added and used before the next: 2 + 1 + 0 + 3 = 6, where the booster gives the 0.
  // The three scaling items are spent, which leaves one cell.
  for (Item* item : {t.x2, t.x1, t.booster, t.x3}) t.inventory->AddObject(item)->Use();

  EXPECT_EQ(t.terrain->ScaleFactor, 6);
  EXPECT_EQ(t.terrain->transform().localScale(), (before + engine::Vec3{6, 6, 6}));
  ASSERT_EQ(t.inventory->Objects.size(), 1u) << "the booster, which grows nothing, stays";
  EXPECT_EQ(t.Cell(0).item.get(), t.booster);
}

TEST(Inventory, ABoughtObjectIsPlacedAndItsCellLeavesOnlyWhenThePlacementIsConfirmed) {
  InventoryScene t;
  Buildable& house = *t.s.house.record->objectTemplate;
  t.BuyIntoInventory(house, t.shopPicture.get());
  ItemCell& cell = t.Cell(0);

  cell.Use();
  // The controller hands out the base type; the cast also proves that the object being placed was
  // made from a Building template.
  auto* placing = dynamic_cast<Building*>(t.s.manager().currentBuilding());
  ASSERT_NE(placing, nullptr);
  EXPECT_EQ(placing->buildableObject.get(), t.s.house.record.get());
  EXPECT_EQ(t.inventory->Objects.size(), 1u);
  // During the placement the cell stays in Objects and is merely remembered. Removing it now would
  // lose the object if the player cancelled.
  EXPECT_EQ(t.inventory->pendingRemoval(), &cell);
  // Tapping it again while it is placed starts nothing more and keeps one removal waiting.
  cell.Use();
  EXPECT_EQ(t.s.manager().currentBuilding(), placing);

  t.s.plot.Frames(3);
  t.s.manager().ConfirmBuild();
  // Confirming removes the cell within the call, before another frame, and also clears the waiting
  // removal so that a later confirmation finds nothing to take.
  EXPECT_THAT(t.inventory->Objects, IsEmpty());
  EXPECT_EQ(t.inventory->pendingRemoval(), nullptr);
  t.s.plot.Frame();
  EXPECT_THAT(InventoryScene::Shown(*t.inventory->FromShop), IsEmpty());
}

TEST(Inventory, CancellingThePlacementOfABoughtObjectKeepsItForGood) {
  InventoryScene t;
  EventRecorder refunds(EventsManager::onCancelBuild);
  t.BuyIntoInventory(*t.s.house.record->objectTemplate, t.shopPicture.get());
  t.Cell(0).Use();
  // The placement runs for a frame before its cancel button is pressed.
  t.s.plot.Frame();
  t.s.cancel().Click();
  EXPECT_EQ(t.s.manager().currentBuilding(), nullptr);
  EXPECT_EQ(refunds.count(), 1u);
  // Cancelling has to forget the waiting cell. If it stayed remembered, the next confirmation of
  // anything at all would remove it.
  EXPECT_EQ(t.inventory->pendingRemoval(), nullptr);

  // A later, unrelated placement is confirmed: the kept cell stays.
  t.s.Placed(t.s.bed);
  ASSERT_EQ(t.inventory->Objects.size(), 1u);
  EXPECT_THAT(InventoryScene::Shown(*t.inventory->FromShop), ElementsAre("Мельница"));

  // And it can still be placed.
  t.Cell(0).Use();
  // The cancelled attempt left the cell fully usable: a second tap starts a new placement, and its
  // confirmation takes the cell.
  ASSERT_NE(t.s.manager().currentBuilding(), nullptr);
  t.s.plot.Frame();
  t.s.manager().ConfirmBuild();
  EXPECT_THAT(t.inventory->Objects, IsEmpty());
}

TEST(Inventory, ABoughtObjectUsedWhileAnotherPlacementRunsStays) {
  InventoryScene t;
  t.BuyIntoInventory(*t.s.house.record->objectTemplate, t.shopPicture.get());
  // A price of 0 gets the bed's placement going whatever money there is, so the controller is busy
  // when the cell is tapped.
  t.s.Buy(t.s.bed, 0);
  Buildable* bed = t.s.manager().currentBuilding();
  ASSERT_NE(bed, nullptr);

  t.Cell(0).Use();
  EXPECT_EQ(t.s.manager().currentBuilding(), bed);
  // The tap started no placement, so it may not leave a removal waiting either. The confirmation
  // to come belongs to the bed.
  EXPECT_EQ(t.inventory->pendingRemoval(), nullptr);
  t.s.plot.Frames(3);
  t.s.confirm().Click();
  EXPECT_EQ(t.inventory->Objects.size(), 1u) << "the bed's confirmation must not take it";
}

TEST(Inventory, TheOpenButtonsAreLockedWhileAnObjectIsPlaced) {
  InventoryScene t;
  engine::SceneObject& lock_object = t.s.plot.scene.CreateObject("InventoryButtons");
  auto& open =
      t.s.plot.scene.CreateObject("InventoryB", &lock_object).AddComponent<engine::Button>();
  auto& lock = lock_object.AddComponent<LockDuringPlacement>();
  // The lock acts on the buttons in this list; being a child of its object is not what the test
  // relies on to enrol one.
  lock.buttons.items.emplace_back(&open);
  t.s.plot.Frame();

  struct Step {
    const char* what;
    std::function<void()> act;
    bool interactable;
  };
  // The steps build on each other and must keep this order: the confirmation ends the purchase
  // before it, and the cancel ends the placement that the bought object started.
  const Step steps[] = {
      {"a refused purchase",
       [&t] {
         // No money against a price of 50, so no placement begins and the button stays usable.
         t.s.stats().Money = 0;
         t.s.Buy(t.s.house, 50);
       },
       true},
      {"a paid purchase",
       [&t] {
         // 100 covers the price of 50, so the placement starts and the button locks.
         t.s.stats().Money = 100;
         t.s.Buy(t.s.house, 50);
       },
       false},
      {"its confirmation", [&t] { t.s.manager().ConfirmBuild(); }, true},
      {"a product used", [&t] { t.inventory->AddObject(t.wheat)->Use(); }, true},
      {"a bought object used",
       [&t] {
         t.BuyIntoInventory(*t.fence, t.shopPicture.get());
         // The product from the step before was not spent and still has its cell, so the fence's
         // cell is the last one and not the first.
         t.inventory->Objects.back()->Use();
       },
       false},
      {"its cancel", [&t] { t.s.cancel().Click(); }, true},
  };
  for (const Step& step : steps) {
    step.act();
    // The loop runs no frame of its own between a step and its check, so the lock has to follow
    // the events themselves.
    EXPECT_EQ(open.interactable, step.interactable) << "after " << step.what;
  }
}

}  // namespace
}  // namespace farm
