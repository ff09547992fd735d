// What every placeable object shares: the overlap rules that decide where it may be put down,
// confirming and moving it, collecting and deleting it, its press events and kinds.
#include <gtest/gtest.h>

#include "engine/render/Sprite.hpp"
#include "game/farm/Animal.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/farm/Building.hpp"
#include "game/farm/CollectManager.hpp"
#include "game/farm/Decoration.hpp"
#include "game/farm/Item.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"
#include "game/farm/PurchasedObject.hpp"
#include "game/farm/Tree.hpp"
#include "tests/game/support/EventRecorder.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"

namespace farm {
namespace {

// The tests call the overlap hooks by hand instead of moving objects about, so the number and the
// order of the reports are exact.
class BuildableTest : public FarmSceneFixture {
 protected:
  // A terrain tile: a cell with a solid collider.
  engine::Collider& MakeCell(const char* name) {
    engine::SceneObject& tile = scene.CreateObject(name);
    tile.AddComponent<Cell>();
    return tile.AddComponent<engine::Collider>();
  }
  // Gives a copy in the state of an object not yet put down: disabled, not buildable and, if it
  // has a renderer, tinted red. The scene owns the copy.
  template <class Kind>
  Kind& Spawn(const engine::SceneObject& original) {
    Kind& kind = *scene.Copy(original, nullptr).template GetComponent<Kind>();
    // The copy stays disabled until SetBuild enables it, which the SetBuild test checks.
    kind.SetEnabled(false);
    kind.CantBuild();
    return kind;
  }
  // Needs a kind made with a renderer. For templates made without one spriteRenderer() is null, so
  // the fence and the oak must not be passed here.
  static engine::Color Tint(const Buildable& b) { return b.spriteRenderer()->color(); }
  static engine::Collider& ColliderOf(const Buildable& b) {
    return *b.object().GetComponent<engine::Collider>();
  }
};

TEST_F(BuildableTest, MeetingTheFirstCellMakesItBuildableOnlyAtTheNextStayReport) {
  auto original = MakeKindTemplate<Building>("Mill");
  Building& mill = Spawn<Building>(*original);
  engine::Collider& cell = MakeCell("Tile");
  EXPECT_EQ(Tint(mill), engine::Color::Red());

  // The first report only sets InCell. The second finds InCell already set and makes the mill
  // buildable, so one report is never enough from a fresh start.
  mill.OnOverlapStay(cell);
  EXPECT_TRUE(mill.InCell);
  EXPECT_FALSE(mill.CanBuilded);
  EXPECT_EQ(Tint(mill), engine::Color::Red());

  mill.OnOverlapStay(cell);
  EXPECT_TRUE(mill.CanBuilded);
  EXPECT_EQ(Tint(mill), engine::Color::White());
}

TEST_F(BuildableTest, LeavingOneCellForTheNextTouchingOne) {
  auto original = MakeKindTemplate<Building>("Mill");
  Building& mill = Spawn<Building>(*original);
  engine::Collider& first = MakeCell("First");
  engine::Collider& second = MakeCell("Second");
  mill.OnOverlapStay(first);
  mill.OnOverlapStay(first);
  ASSERT_TRUE(mill.CanBuilded);
  mill.OnOverlapStay(second);  // a cell while buildable changes nothing
  EXPECT_TRUE(mill.CanBuilded);

  // Leaving a cell clears InCell and CanBuilded together, even though the mill still touches the
  // second cell. The second cell then has to be reported twice, just as the first one was: once
  // for InCell, once for CanBuilded.
  mill.OnOverlapEnd(first);
  EXPECT_FALSE(mill.CanBuilded);
  EXPECT_FALSE(mill.InCell);
  EXPECT_EQ(Tint(mill), engine::Color::Red());
  mill.OnOverlapStay(second);
  EXPECT_TRUE(mill.InCell);
  EXPECT_FALSE(mill.CanBuilded);
  mill.OnOverlapStay(second);
  EXPECT_TRUE(mill.CanBuilded);
  EXPECT_EQ(Tint(mill), engine::Color::White());
}

TEST_F(BuildableTest, AnotherObjectBlocksThePlaceUntilItIsLeft) {
  auto original = MakeKindTemplate<Building>("Mill");
  Building& mill = Spawn<Building>(*original);
  Building& other = Spawn<Building>(*original);
  engine::Collider& cell = MakeCell("Tile");
  mill.OnOverlapStay(cell);
  mill.OnOverlapStay(cell);
  // A collider without a cell takes the buildable state away at once, with no waiting for a
  // further report.
  mill.OnOverlapStay(ColliderOf(other));
  EXPECT_FALSE(mill.CanBuilded);
  EXPECT_EQ(Tint(mill), engine::Color::Red());
  mill.OnOverlapStay(ColliderOf(other));  // while not buildable only cells count
  EXPECT_FALSE(mill.CanBuilded);
  // The mill had met its cell before it was blocked, so it is buildable again as soon as the other
  // object leaves, without two new cell reports.
  mill.OnOverlapEnd(ColliderOf(other));
  EXPECT_TRUE(mill.CanBuilded);
  EXPECT_EQ(Tint(mill), engine::Color::White());

  // Over empty ground: another object leaving does not make it buildable.
  Building& lost = Spawn<Building>(*original);
  // The mill here has never met a cell, and however often the other object is reported as leaving,
  // that cannot stand in for one.
  for (int i = 0; i < 5; ++i) lost.OnOverlapEnd(ColliderOf(other));
  EXPECT_FALSE(lost.CanBuilded);
}

TEST_F(BuildableTest, ReadyObjectIgnoresOverlapsUnlessItIsMoved) {
  auto original = MakeKindTemplate<Decoration>("Fence", /*renderer=*/false);
  Decoration& fence = Spawn<Decoration>(*original);
  engine::Collider& cell = MakeCell("Tile");
  fence.OnOverlapStay(cell);
  fence.OnOverlapStay(cell);
  ASSERT_TRUE(fence.CanBuilded);  // no renderer: never tinted, the state still changes
  // The fence is confirmed and given a frame before Ready is checked; from then on overlap reports
  // are ignored until Move.
  fence.SetBuild();
  scene.RunFrame(kFrame);
  ASSERT_TRUE(fence.Ready());

  // The same report is sent before and after Move. A ready fence keeps its state, while a moved
  // one loses both CanBuilded and InCell.
  fence.OnOverlapEnd(cell);
  EXPECT_TRUE(fence.CanBuilded);
  fence.Move();
  fence.OnOverlapEnd(cell);
  EXPECT_FALSE(fence.CanBuilded);
  EXPECT_FALSE(fence.InCell);
}

TEST_F(BuildableTest, CropIsBuildableWithoutAnyCell) {
  auto original = MakeKindTemplate<Plant>("Carrot");
  Plant& crop = Spawn<Plant>(*original);
  // No cell was ever reported to this crop, so CanBuild has to succeed for it without InCell.
  crop.CanBuild();
  EXPECT_TRUE(crop.CanBuilded);
}

TEST_F(BuildableTest, SetBuildFixesTheObjectAndMoveFreesItAgain) {
  auto original = MakeKindTemplate<Building>("Mill");
  BuildableObject record;
  record.Name = "Мельница";
  Building& mill = Spawn<Building>(*original);
  mill.buildableObject = &record;
  // The depth of -1 is there to show that Position takes only x and y from the transform: (2.5,
  // -1.5, -1) becomes (2.5, -1.5).
  mill.transform().SetPosition({2.5f, -1.5f, -1});
  // Setting InCell by hand stands in for the cell reports, so that CanBuild can be called
  // directly.
  mill.InCell = true;
  mill.CanBuild();
  mill.SetBuild();
  EXPECT_TRUE(mill.enabled());
  EXPECT_EQ(mill.objectName(), "Мельница");
  EXPECT_EQ(mill.Position, (engine::Vec2{2.5f, -1.5f}));
  EXPECT_FALSE(ColliderOf(mill).isTrigger());
  // The collider is solid right after SetBuild, but the absence of the body is checked only once a
  // frame has passed.
  scene.RunFrame(kFrame);
  EXPECT_EQ(mill.object().GetComponent<engine::Body2D>(), nullptr);
  EXPECT_TRUE(mill.HadFirstFrame());

  // Move brings back the trigger and the body that SetBuild took away, and the next SetBuild ends
  // the move.
  mill.Move();
  EXPECT_TRUE(mill.Moving);
  EXPECT_TRUE(ColliderOf(mill).isTrigger());
  EXPECT_NE(mill.object().GetComponent<engine::Body2D>(), nullptr);
  mill.SetBuild();
  EXPECT_FALSE(mill.Moving);

  // A crop keeps its trigger and body, and never moves.
  auto crop_template = MakeKindTemplate<Plant>("Carrot");
  Plant& crop = Spawn<Plant>(*crop_template);
  // Unlike the mill, the crop is still a trigger after SetBuild, and Move leaves its Moving flag
  // unset.
  crop.SetBuild();
  EXPECT_TRUE(ColliderOf(crop).isTrigger());
  crop.Move();
  EXPECT_FALSE(crop.Moving);
}

TEST_F(BuildableTest, CollectingACropRemovesItAndFreesItsBedOtherKindsStay) {
  EventRecorder collected(EventsManager::onCollected);
  EventRecorder deleted(EventsManager::DeleteBuildableHandler);
  auto bed_template = MakeKindTemplate<PlantBase>("Bed");
  auto crop_template = MakeKindTemplate<Plant>("Carrot");
  auto cow_template = MakeKindTemplate<Animal>("Cow");
  PlantBase& bed = Spawn<PlantBase>(*bed_template);
  Plant& crop = Spawn<Plant>(*crop_template);
  // The link has two sides, the crop's ParentPB and the bed's OccupedBy. Both are set here,
  // because collecting the crop has to find the bed through the first and clear the second.
  crop.ParentPB = &bed;
  bed.Occupe(crop);
  Animal& cow = Spawn<Animal>(*cow_template);

  crop.Collect();
  cow.Collect();
  // The cow is collected twice to show that it stays usable: two collected events and no delete
  // event, against one of each for the crop.
  cow.Collect();
  EXPECT_EQ(collected.Values<0>(), (std::vector<Buildable*>{&crop, &cow, &cow}));
  EXPECT_EQ(deleted.Values<0>(), (std::vector<Buildable*>{&crop}));
  EXPECT_FALSE(bed.OccupedBy);
  // The refs are taken before the frame in which the crop goes. Afterwards the plain reference to
  // the crop must not be used, while a ref can still be asked whether its object exists.
  engine::Ref<Plant> crop_ref(crop);
  engine::Ref<Animal> cow_ref(cow);
  scene.RunFrame(kFrame);
  EXPECT_FALSE(crop_ref);
  EXPECT_TRUE(cow_ref);

  // DeleteBuilding acts on its argument, not on the object it is called on; a bed that goes
  // leaves its crop alone.
  Plant& second = Spawn<Plant>(*crop_template);
  second.ParentPB = &bed;
  bed.Occupe(second);
  engine::Ref<PlantBase> bed_ref(bed);
  // The address is saved while the bed exists, for the comparison with the recorded event after
  // the bed is gone. It is compared and never dereferenced.
  Buildable* const bed_address = &bed;
  second.DeleteBuilding(bed);
  scene.RunFrame(kFrame);
  EXPECT_FALSE(bed_ref);
  // The crop outlives its bed, and its link to the bed reads as null instead of pointing at a
  // destroyed object.
  EXPECT_TRUE(second.ParentPB == nullptr);
  EXPECT_EQ(deleted.Values<0>().back(), bed_address);
}

TEST_F(BuildableTest, PressAndReleaseRaiseTheirEvents) {
  EventRecorder down(EventsManager::onBuildableMouseDown);
  EventRecorder up(EventsManager::onBuildableMouseUp);
  auto original = MakeKindTemplate<Building>("Mill");
  Building& mill = Spawn<Building>(*original);
  // The mill is neither enabled nor placed here, and calling the pointer hooks still raises each
  // event once with the mill itself as payload.
  mill.OnPointerDown();
  mill.OnPointerUp();
  EXPECT_EQ(down.Values<0>(), (std::vector<Buildable*>{&mill}));
  EXPECT_EQ(up.Values<0>(), (std::vector<Buildable*>{&mill}));
}

TEST_F(BuildableTest, KindsAndTheirFixedProperties) {
  auto tree_template = MakeKindTemplate<Tree>("Oak", false);
  Tree& oak = Spawn<Tree>(*tree_template);
  EXPECT_EQ(oak.type(), Buildable::Type::Decoration);
  // The setter has no effect on a tree: its type stays Decoration whatever is written.
  oak.set_type(Buildable::Type::Plant);
  EXPECT_EQ(oak.type(), Buildable::Type::Decoration);
  EXPECT_EQ(oak.ObjectScript(), nullptr);
  EXPECT_EQ(oak.spriteRenderer(), nullptr);
  // The numeric values are pinned, so that reordering either enum fails here.
  EXPECT_EQ(static_cast<int>(Buildable::Type::PlantBase), 4);
  EXPECT_EQ(static_cast<int>(Item::Type::FromShop), 3);

  // The produce written into a template goes with every copy.
  auto mill_template = MakeKindTemplate<Building>("Mill");
  Item flour;
  // The produce is set on the template before Spawn, because the copy takes the values the
  // template has at that moment. The item is shared, not cloned: the copy points at the same
  // flour.
  mill_template->GetComponent<Building>()->set_Profit(25);
  mill_template->GetComponent<Building>()->set_ItemProfit(&flour);
  mill_template->GetComponent<Building>()->set_CrystallProfit(true);
  Building& mill = Spawn<Building>(*mill_template);
  EXPECT_EQ(mill.Profit(), 25);
  EXPECT_EQ(mill.ItemProfit(), &flour);
  EXPECT_TRUE(mill.CrystallProfit());
  EXPECT_EQ(mill.spriteRenderer(), mill.object().GetComponent<engine::SpriteRenderer>());

  // A record that nobody filled in has ID 0 and an empty name.
  PurchasedObject nothing;
  EXPECT_EQ(nothing.ID(), 0);
  EXPECT_EQ(nothing.Name(), "");

  Item item;
  const engine::Sprite picture;
  const engine::Sprite* icon = &picture;
  // FillInfo fills the item it is called on and returns that same item. The icon is kept as a
  // pointer, and buildable refers to the template's own component, not to a copy.
  Item& same = item.FillInfo(icon, "Мельница", Item::Type::FromShop,
                             mill_template->GetComponent<Building>());
  EXPECT_EQ(&same, &item);
  EXPECT_EQ(item.Icon, icon);
  EXPECT_EQ(item.Name, "Мельница");
  EXPECT_EQ(item.type, Item::Type::FromShop);
  EXPECT_EQ(item.buildable.get(), mill_template->GetComponent<Building>());

  auto crop_template = MakeKindTemplate<Plant>("Carrot");
  CollectManager counter;
  // Each call adds one, so three separate crops give 3.
  for (int i = 0; i < 3; ++i) counter.AddCollect(Spawn<Plant>(*crop_template));
  EXPECT_EQ(counter.TotalCollected, 3);
}

}  // namespace
}  // namespace farm
