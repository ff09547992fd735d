// The purchase dialogue and its outcomes: the buy window charges nothing itself, a paid purchase
// for the plot closes the shop and keeps its button off until the placement is confirmed or
// cancelled (also for an inventory item or a move), a purchase into the inventory keeps the
// shop open, and one the player can't pay opens the no-money window and changes nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "game/core/EventsManager.hpp"
#include "game/farm/Item.hpp"
#include "tests/game/shop/ShopScene.hpp"
#include "tests/game/support/EventRecorder.hpp"

namespace farm {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One way a placement can run: shop_first picks which of the shop and the player stats is created
// first, and confirm picks how the placement ends.
struct PlacementEnd {
  const char* name;
  bool shop_first;
  bool confirm;
};

TEST(ShopPurchase, APaidPurchaseClosesTheShopAndKeepsItsButtonOffUntilThePlacementEnds) {
  const PlacementEnd kCases[] = {{"stats first, confirmed", false, true},
                                 {"stats first, cancelled", false, false},
                                 {"shop first, confirmed", true, true},
                                 {"shop first, cancelled", true, false}};
  // The rows pair both creation orders with both endings, and each gets a new scene, so no balance
  // or open window carries over from one row to the next.
  for (const PlacementEnd& c : kCases) {
    SCOPED_TRACE(c.name);
    ShopScene s(c.shop_first);
    EventRecorder opened(EventsManager::onOpenShop);
    s.OpenShop();
    ASSERT_TRUE(s.shop().Opened());
    EXPECT_EQ(opened.count(), 1u);
    // The button goes off as soon as the shop opens, before anything is bought.
    EXPECT_FALSE(s.openB().interactable);

    s.Offer(s.mill, 60);
    EXPECT_TRUE(s.buyWindow().Opened());
    EXPECT_EQ(s.stats().Money, 100);  // showing charges nothing
    s.buyWindow().OkB->Click();

    EXPECT_EQ(s.stats().Money, 40);
    EXPECT_FALSE(s.buyWindow().Opened());
    EXPECT_FALSE(s.shop().Opened());
    // The purchase has to leave a building in hand, because both endings below act on it; an
    // assertion stops the test here if there is none.
    ASSERT_NE(s.manager().currentBuilding(), nullptr);
    EXPECT_FALSE(s.openB().CanClick());
    // Frames that pass without an answer must not free the button; only the end of the placement
    // may.
    s.plot.Frames(3);
    EXPECT_FALSE(s.openB().CanClick());

    if (c.confirm) {
      s.manager().ConfirmBuild();
    } else {
      s.manager().CancelBuildButton->Click();
    }
    // Confirming keeps the charge, 100 - 60 = 40, while cancelling pays the 60 back and restores
    // 100.
    EXPECT_EQ(s.stats().Money, c.confirm ? 40 : 100);
    EXPECT_TRUE(s.openB().CanClick());
    // OpenShop clicks the button itself, so the shop opening again shows that the click works and
    // not just that the flag is set.
    s.OpenShop();
    EXPECT_TRUE(s.shop().Opened());
  }
}

// The upper edge of what can be paid: a price equal to the balance is accepted, while the refusal
// cases below ask for one more.
TEST(ShopPurchase, ExactlyTheWholeBalanceBuysAndLeavesNothing) {
  for (const bool crystals : {false, true}) {
    SCOPED_TRACE(crystals ? "crystals" : "money");
    ShopScene s;
    EventRecorder succeeded(EventsManager::onSuccesBuy);
    s.OpenShop();
    s.Offer(s.bed, crystals ? 10 : 100, crystals);
    s.buyWindow().OkB->Click();
    // Only the chosen currency is charged: a price of 10 crystals leaves 100 money and 0 crystals,
    // and a price of 100 money leaves 0 money and 10 crystals.
    EXPECT_EQ(s.stats().Money, crystals ? 100 : 0);
    EXPECT_EQ(s.stats().Crystals, crystals ? 0 : 10);
    EXPECT_THAT(succeeded.Values<0>(), ElementsAre(s.bed.buildable()));
    EXPECT_FALSE(s.noMoney().Opened());
  }
}

// One purchase that is refused, given by the button that answers it, the currency and the price.
struct Refusal {
  const char* name;
  bool to_inventory;
  bool crystals;
  // One above the starting balance of that currency: 101 against 100 money, 11 against 10
  // crystals.
  std::int32_t price;
};

TEST(ShopPurchase, APurchaseThePlayerCannotPayOpensTheNoMoneyWindowAndChangesNothing) {
  const Refusal kCases[] = {{"for the plot, money", false, false, 101},
                            {"for the plot, crystals", false, true, 11},
                            {"to the inventory, money", true, false, 101},
                            {"to the inventory, crystals", true, true, 11}};
  for (const Refusal& c : kCases) {
    SCOPED_TRACE(c.name);
    ShopScene s;
    // All three outcomes are recorded, so a refusal that also announced a success or a stored item
    // would be caught.
    EventRecorder refused(EventsManager::onUnsuccesBuy);
    EventRecorder succeeded(EventsManager::onSuccesBuy);
    EventRecorder stored(EventsManager::onBuildableToInventory);
    s.OpenShop();
    s.Offer(s.wheat, c.price, c.crystals);
    (c.to_inventory ? s.buyWindow().ToInventoryB : s.buyWindow().OkB)->Click();

    EXPECT_EQ(s.stats().Money, 100);
    EXPECT_EQ(s.stats().Crystals, 10);
    // The matcher takes exactly one element, so a refusal announced twice fails here too.
    EXPECT_THAT(refused.Values<0>(), ElementsAre(s.wheat.buildable()));
    EXPECT_TRUE(succeeded.empty());
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(s.manager().currentBuilding(), nullptr);
    EXPECT_TRUE(s.noMoney().Opened());
    // The buy window gives way to the message, but the shop behind it stays open.
    EXPECT_FALSE(s.buyWindow().Opened());
    EXPECT_TRUE(s.shop().Opened());

    // The message closes with its button; closing the shop then frees its open button.
    s.noMoney().CloseB->Click();
    EXPECT_FALSE(s.noMoney().Opened());
    s.shop().CloseB->Click();
    EXPECT_TRUE(s.openB().CanClick());
  }
}

TEST(ShopPurchase, APurchaseIntoTheInventoryKeepsTheShopOpenAndHandsOverThePicture) {
  ShopScene s;
  EventRecorder stored(EventsManager::onBuildableToInventory);
  EventRecorder succeeded(EventsManager::onSuccesBuy);
  s.OpenShop();
  s.Offer(s.mill, 30);
  s.buyWindow().ToInventoryB->Click();

  EXPECT_EQ(s.stats().Money, 70);
  // This has to be an assertion: last() reads the back of the recorded calls, which is undefined
  // when nothing was recorded.
  ASSERT_EQ(stored.count(), 1u);
  EXPECT_EQ(std::get<0>(stored.last()), s.mill.buildable());
  // Addresses are compared, so the picture must be the very sprite that Offer passed in and not an
  // equal copy.
  EXPECT_EQ(std::get<1>(stored.last()), &s.picture);
  // A stored purchase is announced by onBuildableToInventory alone; the success event belongs to
  // purchases for the plot.
  EXPECT_TRUE(succeeded.empty());
  EXPECT_EQ(s.manager().currentBuilding(), nullptr);
  EXPECT_TRUE(s.shop().Opened());
  EXPECT_FALSE(s.buyWindow().Opened());
  // With no placement running, nothing holds the button back, so closing the shop below frees it
  // at once.
  EXPECT_FALSE(s.shop().placementRunning());
  s.shop().CloseB->Click();
  EXPECT_TRUE(s.openB().CanClick());
}

TEST(ShopPurchase, CancellingTheBuyWindowChargesNothing) {
  ShopScene s;
  // An unchanged balance alone could also come from a refused purchase; the empty recorder shows
  // that no confirmation was raised at all.
  EventRecorder confirmed(EventsManager::onConfirmBuy);
  s.OpenShop();
  s.Offer(s.mill, 30);
  s.buyWindow().CloseB->Click();
  EXPECT_FALSE(s.buyWindow().Opened());
  EXPECT_TRUE(confirmed.empty());
  EXPECT_EQ(s.stats().Money, 100);
  EXPECT_TRUE(s.shop().Opened());
}

TEST(ShopPurchase, TheButtonsBuyTheLastPurchaseShown) {
  ShopScene s;
  EventRecorder confirmed(EventsManager::onConfirmBuy);
  s.OpenShop();
  s.Offer(s.mill, 30);
  // The second offer arrives while the window still shows the first, and must replace its item,
  // price and currency together.
  s.Offer(s.bed, 3, true);
  s.buyWindow().OkB->Click();
  using Call = std::tuple<bool, Buildable*, std::int32_t, bool, bool>;
  // Exactly one confirmation, carrying the bed, 3 and crystals; nothing of the mill at 30 money
  // may remain.
  EXPECT_THAT(confirmed.calls(), ElementsAre(Call{false, s.bed.buildable(), 3, true, false}));
  // 10 - 3 = 7 crystals.
  EXPECT_EQ(s.stats().Crystals, 7);
}

TEST(ShopPurchase, TheShopCantOpenWhileAnInventoryItemIsPlacedOrAnObjectMoves) {
  ShopScene s;
  Item product;
  product.type = Item::Type::Product;
  // Using a product starts no placement, so the button must stay usable; this is the contrast to
  // the item from the shop below.
  EventsManager::OnUseItem(nullptr, &product);
  EXPECT_TRUE(s.openB().CanClick());

  Item from_shop;
  from_shop.type = Item::Type::FromShop;
  // An item of this type carries the template to place, which is why using it puts a building in
  // hand without any purchase.
  from_shop.buildable = s.mill.buildable();
  EventsManager::OnUseItem(nullptr, &from_shop);
  ASSERT_NE(s.manager().currentBuilding(), nullptr);
  EXPECT_FALSE(s.openB().CanClick());
  s.manager().ConfirmBuild();
  EXPECT_TRUE(s.openB().CanClick());

  Buildable* placed = s.manager().selectedBuildable();
  // The selection may be empty after the confirmation, so the scene is searched instead. The
  // templates are created outside the scene, so the search can't return the mill's template in
  // place of the placed building.
  placed = placed != nullptr ? placed : s.plot.scene.FindComponent<Building>();
  ASSERT_NE(placed, nullptr);
  s.manager().MoveBuildable(*placed);
  EXPECT_FALSE(s.openB().CanClick());
  // The move is still running after these frames and is then confirmed like a new placement, which
  // frees the button the same way.
  s.plot.Frames(2);
  s.manager().ConfirmBuild();
  EXPECT_TRUE(s.openB().CanClick());
}

TEST(ShopPurchase, OpenAndCloseAnnounceThemselvesOnEveryCall) {
  ShopScene s;
  EventRecorder opened(EventsManager::onOpenShop);
  EventRecorder closed(EventsManager::onCloseShop);
  EventRecorder windows(EventsManager::OpenWindowHandler);
  // Open is called directly because the open button goes off after the first opening and a second
  // click would not reach the shop.
  s.shop().Open();
  s.shop().Open();
  EXPECT_EQ(opened.count(), 2u);
  EXPECT_EQ(windows.count(), 1u);  // the window itself opened once
  EXPECT_THAT(s.shop().anim->triggerHistory(), ElementsAre("Open"));
  s.shop().Close();
  s.shop().Close();
  EXPECT_EQ(closed.count(), 2u);
  // The repeated Close adds no second trigger: the events follow the calls, the animation follows
  // the change of state.
  EXPECT_THAT(s.shop().anim->triggerHistory(), ElementsAre("Open", "Close"));
  EXPECT_TRUE(s.openB().interactable);
}

}  // namespace
}  // namespace farm
