// The placement controller, played through the pointer: spawning a bought object, dragging it
// on the tenth grid, panning instead, confirming, crops onto beds, cancelling with refund,
// moving, rotating an animal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "game/core/EventsManager.hpp"
#include "game/farm/Item.hpp"
#include "tests/game/placement/PlacementScene.hpp"
#include "tests/game/support/EventRecorder.hpp"

namespace farm {
namespace {

using ::testing::ElementsAre;

void ExpectAt(const Buildable& b, engine::Vec3 expected) {
  const engine::Vec3 at = b.transform().position();
  EXPECT_NEAR(at.x, expected.x, 1e-5);
  EXPECT_NEAR(at.y, expected.y, 1e-5);
  EXPECT_FLOAT_EQ(at.z, expected.z);
}

void ExpectIdle(const PlacementScene& s) {
  EXPECT_EQ(s.manager().currentBuilding(), nullptr);
  EXPECT_FALSE(s.manager().enabled());
  EXPECT_FALSE(s.manager().placingPlant());
  EXPECT_FALSE(s.manager().placingAnimal());
  EXPECT_FALSE(s.manager().moving());
  EXPECT_FALSE(s.ConfirmShown());
  EXPECT_FALSE(s.RotateShown());
}

// Idle again after a placement or move: the confirm button rests at its scene point.
void ExpectBackToIdle(const PlacementScene& s) {
  ExpectIdle(s);
  EXPECT_EQ(s.confirmFollower().target(), &s.restPoint());
}

TEST(BuildingManager, StartsIdleAndSwitchedOff) {
  PlacementScene s;
  EXPECT_EQ(BuildingManager::instance.get(), &s.manager());
  ExpectIdle(s);
  EXPECT_EQ(s.manager().price(), 0);
  EXPECT_TRUE(s.cancelAnimator().triggerHistory().empty());
}

TEST(BuildingManager, ABoughtObjectSpawnsAtTheViewCentreRedWithCancelOpen) {
  PlacementScene s;
  // Pan the view first: the object comes where the camera looks.
  s.plot.Press({0, 0});
  s.plot.DragBy({-1.5f, 0.5f}, 0.25f);
  s.plot.Release();
  EventRecorder opened(EventsManager::OpenWindowHandler);

  s.Buy(s.house, 30);
  Buildable* house = s.manager().currentBuilding();
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(s.stats().Money, 70);
  ExpectAt(*house, {1.5f, -0.5f, -2});
  EXPECT_EQ(house->spriteRenderer()->color(), engine::Color::Red());
  EXPECT_FALSE(house->CanBuilded);
  EXPECT_FALSE(house->enabled());
  EXPECT_TRUE(house->object().GetComponent<engine::Collider>()->isTrigger());
  EXPECT_EQ(house->buildableObject, s.house.record.get());
  EXPECT_EQ(s.manager().price(), 30);
  EXPECT_TRUE(s.manager().enabled());
  EXPECT_THAT(s.cancelAnimator().triggerHistory(), ElementsAre("Open"));
  EXPECT_EQ(opened.count(), 1u);
  EXPECT_EQ(s.confirmFollower().target(), &house->transform());
  EXPECT_FALSE(s.ConfirmShown());

  // A second purchase while this one runs starts nothing.
  EXPECT_EQ(s.manager().Build(*s.cow.record->objectTemplate), nullptr);
  EXPECT_EQ(s.manager().currentBuilding(), house);
}

TEST(BuildingManager, TheConfirmButtonShowsWhileTheSpotIsFree) {
  PlacementScene s;
  s.Buy(s.house, 30);
  Buildable* house = s.manager().currentBuilding();
  s.plot.Frames(3);
  // Over the terrain cell: buildable, untinted, confirm shown.
  EXPECT_TRUE(house->CanBuilded);
  EXPECT_EQ(house->spriteRenderer()->color(), engine::Color::White());
  EXPECT_TRUE(s.ConfirmShown());

  // Dragged off the terrain it turns red and the button goes.
  s.plot.Press({0, 0});
  s.plot.DragBy({20, 0});
  s.plot.Frames(2);
  EXPECT_FALSE(house->CanBuilded);
  EXPECT_FALSE(s.ConfirmShown());
}

struct DragCase {
  engine::Vec2 press;  // plot point of the press, on the object
  engine::Vec2 to;     // plot point the pointer is dragged to
  engine::Vec2 ends;   // where the object then stands
};
void PrintTo(const DragCase& c, std::ostream* os) {
  *os << "press (" << c.press.x << ", " << c.press.y << ") to (" << c.to.x << ", " << c.to.y << ")";
}

class Drag : public ::testing::TestWithParam<DragCase> {};

TEST_P(Drag, MovesInTenthsKeepingTheGripWhileTheCameraStays) {
  const DragCase c = GetParam();
  PlacementScene s;
  EventRecorder moved(EventsManager::onCameraMove);
  s.Buy(s.house, 30);
  Buildable* house = s.manager().currentBuilding();
  s.plot.Frame();

  s.plot.Press(c.press);
  EXPECT_EQ(s.manager().selectedBuildable(), house);
  EXPECT_FALSE(s.plot.controller->CanControl());
  s.plot.DragBy(c.to - c.press);
  s.plot.Frames(3);
  ExpectAt(*house, {c.ends.x, c.ends.y, -1});
  EXPECT_FLOAT_EQ(s.plot.CameraPosition().x, 0);
  EXPECT_FLOAT_EQ(s.plot.CameraPosition().y, 0);
  EXPECT_TRUE(moved.empty());

  s.plot.Release();
  EXPECT_TRUE(s.plot.controller->CanControl());
  EXPECT_EQ(s.manager().selectedBuildable(), nullptr);
  ExpectAt(*house, {c.ends.x, c.ends.y, -1});

  // Dragged objects end at z = 0.
  ASSERT_TRUE(s.ConfirmShown());
  s.confirm().Click();
  ExpectAt(*house, {c.ends.x, c.ends.y, 0});
  EXPECT_NEAR(house->Position.x, c.ends.x, 1e-5);
  EXPECT_NEAR(house->Position.y, c.ends.y, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Grips, Drag,
    ::testing::Values(
        // Grip (0.1, 0.3) rounded from the press; the pointer's tenths plus the grip offset.
        DragCase{{0.13f, 0.27f}, {0.56f, 0.91f}, {0.5f, 0.6f}},
        DragCase{{0.13f, 0.27f}, {-0.91f, 0.29f}, {-1.0f, 0.0f}},
        // A small move within one tenth leaves the object where it was.
        DragCase{{-0.2f, 0.2f}, {-0.23f, 0.17f}, {0, 0}},
        DragCase{{0.4f, -0.4f}, {2.44f, -1.36f}, {2.0f, -1.0f}}));

TEST(BuildingManager, APressBesideTheObjectPansInstead) {
  PlacementScene s;
  EventRecorder moved(EventsManager::onCameraMove);
  s.Buy(s.house, 30);
  Buildable* house = s.manager().currentBuilding();
  s.plot.Frame();

  s.plot.Press({2, 2});
  EXPECT_TRUE(s.plot.controller->CanControl());
  s.plot.DragBy({-1, -1}, 0.25f);
  EXPECT_EQ(moved.count(), 1u);
  EXPECT_NEAR(s.plot.CameraPosition().x, 1, 1e-4);
  EXPECT_NEAR(s.plot.CameraPosition().y, 1, 1e-4);
  ExpectAt(*house, {0, 0, -2});
  s.plot.Release();
  EXPECT_TRUE(s.plot.controller->CanControl());
}

TEST(BuildingManager, ConfirmingWhereItSpawnedFixesItAtMinusOne) {
  PlacementScene s;
  EventRecorder confirmed(EventsManager::onConfirmBuild);
  EventRecorder built(EventsManager::onBuilded);
  EventRecorder closed(EventsManager::CloseWindowHandler);
  s.Buy(s.house, 30);
  Buildable* house = s.manager().currentBuilding();
  s.plot.Frames(3);
  s.confirm().Click();

  ExpectAt(*house, {0, 0, -1});
  EXPECT_EQ(confirmed.count(), 1u);
  EXPECT_THAT(built.Values<0>(), ElementsAre(house));
  EXPECT_EQ(closed.count(), 1u);
  EXPECT_THAT(s.cancelAnimator().triggerHistory(), ElementsAre("Open", "Close"));
  EXPECT_TRUE(house->enabled());
  EXPECT_FALSE(house->object().GetComponent<engine::Collider>()->isTrigger());
  EXPECT_EQ(house->objectName(), "Мельница");
  ExpectBackToIdle(s);

  // Its own clock starts on the next frame.
  s.plot.Frame();
  EXPECT_TRUE(house->HadFirstFrame());
}

TEST(BuildingManager, ACropGoesOntoTheFreeBedThatWasPressed) {
  PlacementScene s;
  ASSERT_TRUE(s.manager().Build(*s.bed.record->objectTemplate, {2, 0}));
  ASSERT_TRUE(s.manager().Build(*s.bed.record->objectTemplate, {-2, 0}));
  s.plot.Frame();
  auto beds = s.plot.scene.AllObjects();
  PlantBase* first = nullptr;
  PlantBase* second = nullptr;
  for (engine::SceneObject* o : beds) {
    if (auto* b = o->GetComponent<PlantBase>()) (first == nullptr ? first : second) = b;
  }
  ASSERT_NE(second, nullptr);
  EventRecorder built(EventsManager::onBuilded);

  s.Buy(s.crop, 5);
  auto* carrot = dynamic_cast<Plant*>(s.manager().currentBuilding());
  ASSERT_NE(carrot, nullptr);
  EXPECT_TRUE(s.manager().placingPlant());
  ExpectAt(*carrot, {0, 0, -2});
  EXPECT_EQ(carrot->spriteRenderer()->color(), engine::Color::Red());
  EXPECT_FALSE(carrot->object().GetComponent<engine::Collider>()->isTrigger());
  s.plot.Frames(3);
  EXPECT_FALSE(s.ConfirmShown());

  // Pressing the crop itself, or bare terrain, leaves it where it is.
  s.plot.Press({0, 0});
  s.plot.Release();
  s.plot.Press({0, 2});
  s.plot.Release();
  ExpectAt(*carrot, {0, 0, -2});
  EXPECT_FALSE(s.ConfirmShown());

  s.plot.Press({2.3f, 0.3f});
  s.plot.Release();
  ExpectAt(*carrot, {2, 0, 0});
  EXPECT_EQ(carrot->spriteRenderer()->sortingOrder(), 4);
  EXPECT_TRUE(carrot->CanBuilded);
  EXPECT_EQ(carrot->spriteRenderer()->color(), engine::Color::White());
  EXPECT_TRUE(s.ConfirmShown());

  // Another free bed: it jumps there. The camera never moved for these presses' sake.
  s.plot.Press({-2.3f, -0.3f});
  s.plot.Release();
  ExpectAt(*carrot, {-2, 0, 0});

  s.confirm().Click();
  ExpectAt(*carrot, {-2, 0, 1});
  EXPECT_EQ(carrot->ParentPB.get(), second);
  EXPECT_EQ(second->OccupedBy.get(), carrot);
  EXPECT_FALSE(first->OccupedBy);
  EXPECT_THAT(built.Values<0>(), ElementsAre(carrot));
  ExpectBackToIdle(s);

  // An occupied bed takes no second crop.
  s.Buy(s.crop, 5);
  Buildable* another = s.manager().currentBuilding();
  s.plot.Press({-2.4f, 0.4f});
  s.plot.Release();
  ExpectAt(*another, {0, 0, -2});
  EXPECT_FALSE(s.ConfirmShown());
}

// A bed pressed before the purchase (to look at it in the action ring) is not a choice made
// for the new crop: a later press on bare terrain leaves the crop where it is.
TEST(BuildingManager, ABedPressedBeforeThePurchaseIsNotChosenForTheCrop) {
  PlacementScene s;
  ASSERT_TRUE(s.manager().Build(*s.bed.record->objectTemplate, {2, 0}));
  s.plot.Frame();
  s.plot.Press({2, 0});
  s.plot.Release();

  s.Buy(s.crop, 5);
  Buildable* carrot = s.manager().currentBuilding();
  ASSERT_NE(carrot, nullptr);
  s.plot.Press({0, 2});
  s.plot.Release();
  ExpectAt(*carrot, {0, 0, -2});
  EXPECT_FALSE(s.ConfirmShown());

  // Pressed now, the same bed takes it.
  s.plot.Press({2, 0});
  s.plot.Release();
  ExpectAt(*carrot, {2, 0, 0});
  EXPECT_TRUE(s.ConfirmShown());
}

struct RefundCase {
  bool crystals;
  std::int32_t price;
};
void PrintTo(const RefundCase& c, std::ostream* os) {
  *os << c.price << (c.crystals ? " crystals" : " money");
}

class Cancel : public ::testing::TestWithParam<RefundCase> {};

TEST_P(Cancel, DestroysTheObjectAndRefundsTheRememberedPrice) {
  const RefundCase c = GetParam();
  PlacementScene s;
  EventRecorder cancelled(EventsManager::onCancelBuild);
  EventRecorder deleted(EventsManager::DeleteBuildableHandler);
  s.Buy(c.crystals ? s.cow : s.house, c.price, c.crystals);
  EXPECT_EQ(c.crystals ? s.stats().Crystals : s.stats().Money, (c.crystals ? 10 : 100) - c.price);
  const engine::Ref<Buildable> made(s.manager().currentBuilding());
  s.plot.Frames(2);

  s.cancel().Click();
  EXPECT_EQ(s.stats().Money, 100);
  EXPECT_EQ(s.stats().Crystals, 10);
  EXPECT_EQ(cancelled.calls(),
            (std::vector<std::tuple<std::int32_t, bool>>{{c.price, c.crystals}}));
  EXPECT_THAT(deleted.Values<0>(), ElementsAre(made.get()));
  EXPECT_THAT(s.cancelAnimator().triggerHistory(), ElementsAre("Open", "Close"));
  ExpectBackToIdle(s);
  s.plot.Frame();
  EXPECT_FALSE(made);

  // Cancel while idle does nothing.
  s.cancel().Click();
  EXPECT_EQ(cancelled.count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Currencies, Cancel,
                         ::testing::Values(RefundCase{false, 30}, RefundCase{true, 4}));

TEST(BuildingManager, CancellingAnInventoryItemsPlacementRefundsNothing) {
  PlacementScene s;
  // An earlier purchase, placed: its price is still remembered.
  s.Buy(s.house, 30);
  s.plot.Frames(3);
  s.confirm().Click();
  ASSERT_EQ(s.stats().Money, 70);
  EventRecorder cancelled(EventsManager::onCancelBuild);

  Item bought;
  bought.type = Item::Type::FromShop;
  bought.buildable = s.house.record->objectTemplate;
  EventsManager::OnUseItem(nullptr, &bought);
  ASSERT_NE(s.manager().currentBuilding(), nullptr);
  s.cancel().Click();

  EXPECT_EQ(s.stats().Money, 70);
  // The ring and the shop still hear that the placement ended.
  EXPECT_EQ(cancelled.calls(), (std::vector<std::tuple<std::int32_t, bool>>{{0, false}}));
  ExpectBackToIdle(s);

  // The next purchase is refunded as usual.
  s.Buy(s.cow, 3, true);
  s.cancel().Click();
  EXPECT_EQ(s.stats().Crystals, 10);
}

TEST(BuildingManager, AnItemWithoutATemplateStartsNothing) {
  PlacementScene s;
  Item booster;
  booster.type = Item::Type::Booster;
  EventsManager::OnUseItem(nullptr, &booster);
  EventsManager::OnUseItem(nullptr, nullptr);
  ExpectIdle(s);
}

TEST(BuildingManager, APurchaseIntoTheInventoryKeepsThePriceOfThePlacement) {
  PlacementScene s;
  s.manager().SetPrice(false, nullptr, 12, true, false);
  s.manager().SetPrice(true, nullptr, 99, false, true);
  EXPECT_EQ(s.manager().price(), 12);
  EXPECT_TRUE(s.manager().crystal());
}

TEST(BuildingManager, MovingAPlacedObjectIsConfirmedWithoutBuilded) {
  PlacementScene s;
  Buildable* house = s.Placed(s.house);
  ASSERT_NE(house, nullptr);
  EventRecorder confirmed(EventsManager::onConfirmBuild);
  EventRecorder built(EventsManager::onBuilded);
  const auto cancel_triggers = s.cancelAnimator().triggerHistory().size();

  s.manager().MoveBuildable(*house);
  EXPECT_TRUE(s.manager().moving());
  EXPECT_TRUE(s.manager().enabled());
  EXPECT_TRUE(house->object().GetComponent<engine::Collider>()->isTrigger());
  EXPECT_NE(house->object().GetComponent<engine::Body2D>(), nullptr);
  EXPECT_EQ(s.confirmFollower().target(), &house->transform());
  s.plot.Frames(2);
  ASSERT_TRUE(s.ConfirmShown());

  s.plot.Press({0.2f, 0.2f});
  s.plot.DragBy({1, 1});
  s.plot.Release();
  s.confirm().Click();
  ExpectAt(*house, {1, 1, 0});
  EXPECT_EQ(confirmed.count(), 1u);
  EXPECT_TRUE(built.empty());
  // A move never opens the cancel button.
  EXPECT_EQ(s.cancelAnimator().triggerHistory().size(), cancel_triggers);
  ExpectBackToIdle(s);

  // The next new object is announced again.
  Buildable* cow = s.Placed(s.cow);
  EXPECT_THAT(built.Values<0>(), ElementsAre(cow));
}

// While it is placed or moved an object is drawn above everything of the plot (the scenery
// stands at 2, the ready marks at 40), and put down it takes its own order again.
TEST(BuildingManager, TheObjectBeingPlacedOrMovedIsDrawnAboveThePlot) {
  PlacementScene s;
  s.Buy(s.house, 0);
  Buildable* house = s.manager().currentBuilding();
  ASSERT_NE(house, nullptr);
  const engine::SpriteRenderer& drawn = *house->spriteRenderer();
  const std::int32_t own = s.house.root->GetComponent<engine::SpriteRenderer>()->sortingOrder();
  EXPECT_EQ(drawn.sortingOrder(), 50);
  s.plot.Frames(2);
  s.confirm().Click();
  EXPECT_EQ(drawn.sortingOrder(), own);

  s.manager().MoveBuildable(*house);
  EXPECT_EQ(drawn.sortingOrder(), 50);
  s.plot.Frames(2);
  s.confirm().Click();
  EXPECT_EQ(drawn.sortingOrder(), own);
}

TEST(BuildingManager, TheRotateButtonMirrorsTheAnimalBeingPlaced) {
  PlacementScene s;
  s.Buy(s.cow, 3, true);
  auto* cow = dynamic_cast<Animal*>(s.manager().currentBuilding());
  ASSERT_NE(cow, nullptr);
  EXPECT_TRUE(s.RotateShown());
  EXPECT_TRUE(s.manager().placingAnimal());
  s.rotate().Click();
  EXPECT_TRUE(cow->Rotated);
  EXPECT_EQ(cow->transform().localScale(), (engine::Vec3{-1, 1, 1}));
  s.rotate().Click();
  s.rotate().Click();
  EXPECT_TRUE(cow->Rotated);
  s.plot.Frames(3);
  s.confirm().Click();
  EXPECT_FALSE(s.RotateShown());
  EXPECT_EQ(cow->transform().localScale(), (engine::Vec3{-1, 1, 1}));

  s.Buy(s.cow, 3, true);
  EXPECT_TRUE(s.RotateShown());
  s.cancel().Click();
  EXPECT_FALSE(s.RotateShown());

  // Not shown for other kinds; a click on it then changes nothing.
  s.Buy(s.house, 30);
  EXPECT_FALSE(s.RotateShown());
  s.rotate().Click();
  EXPECT_EQ(s.manager().currentBuilding()->transform().localScale(), (engine::Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace farm
