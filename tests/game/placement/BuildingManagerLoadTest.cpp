// Rebuilding saved objects through the placement controller: each ends confirmed and announced
// like a placement by the player, and a crop finds its bed whatever else stands at its point.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "engine/time/DateTime.hpp"
#include "game/core/EventsManager.hpp"
#include "tests/game/placement/PlacementScene.hpp"
#include "tests/game/support/EventRecorder.hpp"

namespace farm {
namespace {

using ::testing::ElementsAre;

// Fixes the day, so that the tests differ only in hour and minute and a restored time can be
// compared for exact equality, independent of the clock.
engine::DateTime At(int hour, int minute) {
  return engine::DateTime(2019, 5, 14, hour, minute, 0, 0, engine::DateTimeKind::Local);
}

// Returns the component only if exactly one object of the scene carries it. None and several both
// give null, so one null check in a test also catches a duplicate left behind by a rebuild.
template <class T>
T* Only(const engine::Scene& scene) {
  T* found = nullptr;
  int count = 0;
  for (engine::SceneObject* o : scene.AllObjects()) {
    if (T* c = o->GetComponent<T>()) {
      found = c;
      ++count;
    }
  }
  return count == 1 ? found : nullptr;
}

// A rebuild runs through a whole placement inside one call: the cancel button opens and closes,
// the confirm and built events are sent once each, and the controller is idle again before any
// frame has passed. Only Ready needs the bed's first frame.
TEST(BuildingManagerLoad, ABedComesBackWhereItStoodAndIsAnnounced) {
  PlacementScene s;
  EventRecorder confirmed(EventsManager::onConfirmBuild);
  EventRecorder built(EventsManager::onBuilded);

  ASSERT_TRUE(s.manager().Build(*s.bed.record->objectTemplate, {3.2f, -1.5f}));
  auto* bed = Only<PlantBase>(s.plot.scene);
  ASSERT_NE(bed, nullptr);
  EXPECT_EQ(bed->transform().position(), (engine::Vec3{3.2f, -1.5f, 0}));
  EXPECT_EQ(bed->Position, (engine::Vec2{3.2f, -1.5f}));
  EXPECT_EQ(confirmed.count(), 1u);
  EXPECT_THAT(built.Values<0>(), ElementsAre(bed));
  EXPECT_THAT(s.cancelAnimator().triggerHistory(), ElementsAre("Open", "Close"));
  EXPECT_EQ(s.manager().currentBuilding(), nullptr);
  EXPECT_FALSE(s.manager().enabled());
  s.plot.Frame();
  EXPECT_TRUE(bed->Ready());
}

TEST(BuildingManagerLoad, ABuildingKeepsItsSavedTimes) {
  PlacementScene s;
  EventRecorder built(EventsManager::onBuilded);
  // The overload with two times is the one for buildings: the start of construction, then its end,
  // here 13:00 and 14:30.
  ASSERT_TRUE(s.manager().Build(*s.house.record->objectTemplate, {1, 2}, At(13, 0), At(14, 30)));
  auto* house = Only<Building>(s.plot.scene);
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->transform().position(), (engine::Vec3{1, 2, 0}));
  EXPECT_TRUE(house->Loaded);
  EXPECT_EQ(house->BuildedTime, At(13, 0));
  EXPECT_EQ(house->EndTime, At(14, 30));
  EXPECT_THAT(built.Values<0>(), ElementsAre(house));
  s.plot.Frame();
  // Checked again after a frame, because the first frame is where a newly placed building starts
  // its own clock; a loaded one must keep the saved end.
  EXPECT_EQ(house->EndTime, At(14, 30));
}

// The last argument is the saved mirroring. It must come back both as the Rotated flag and as a
// horizontal scale of -1, the state the rotate button leaves behind.
TEST(BuildingManagerLoad, AnAnimalComesBackMirroredWithItsTimes) {
  PlacementScene s;
  ASSERT_TRUE(s.manager().BuildAnimal(*s.cow.record->objectTemplate, {-1, 0.5f}, At(12, 0),
                                      At(12, 10), true));
  auto* cow = Only<Animal>(s.plot.scene);
  ASSERT_NE(cow, nullptr);
  EXPECT_EQ(cow->transform().position(), (engine::Vec3{-1, 0.5f, 0}));
  EXPECT_TRUE(cow->Rotated);
  EXPECT_EQ(cow->transform().localScale(), (engine::Vec3{-1, 1, 1}));
  EXPECT_TRUE(cow->Loaded);
  EXPECT_EQ(cow->EndTime, At(12, 10));
  EXPECT_EQ(cow->objectName(), "Корова");
}

// A bed template is offered to the rebuild of a building, an animal and a crop. Each must refuse
// with false and leave no trace: no event, no object in the scene, and a cancel button that was
// never opened.
TEST(BuildingManagerLoad, ATemplateOfTheWrongClassRebuildsNothing) {
  PlacementScene s;
  EventRecorder built(EventsManager::onBuilded);
  Buildable& bed = *s.bed.record->objectTemplate;
  EXPECT_FALSE(s.manager().Build(bed, {0, 0}, At(1, 0), At(2, 0)));
  EXPECT_FALSE(s.manager().BuildAnimal(bed, {0, 0}, At(1, 0), At(2, 0), false));
  EXPECT_FALSE(s.manager().BuildPlant(bed, {0, 0}, At(1, 0), At(2, 0), At(3, 0), At(4, 0), At(5, 0),
                                      At(6, 0), "Морковь"));
  EXPECT_TRUE(built.empty());
  EXPECT_EQ(s.plot.scene.FindComponent<PlantBase>(), nullptr);
  EXPECT_TRUE(s.cancelAnimator().triggerHistory().empty());
}

// The controller handles one object at a time. The refused rebuild must neither replace the
// player's purchase nor move it: z = -2 is the depth of an object just spawned and not yet
// dragged.
TEST(BuildingManagerLoad, NothingIsRebuiltWhileAPlacementRuns) {
  PlacementScene s;
  s.Buy(s.house, 30);
  Buildable* running = s.manager().currentBuilding();
  EXPECT_FALSE(s.manager().Build(*s.bed.record->objectTemplate, {3, 3}));
  EXPECT_EQ(s.manager().currentBuilding(), running);
  EXPECT_EQ(running->transform().position(), (engine::Vec3{0, 0, -2}));
}

struct CropOnBedCase {
  const char* what;
  engine::Vec2 bed;  // where the bed stands; the view looks at the plot origin
  bool houseOver;    // a building drawn above the bed covers the crop's point
};
void PrintTo(const CropOnBedCase& c, std::ostream* os) {
  *os << c.what;
}

class CropOnBed : public ::testing::TestWithParam<CropOnBedCase> {};

// The crop made for the rebuild spawns at the view centre, in front of everything there, and a
// building may stand over the bed's point: the bed is still the one found.
TEST_P(CropOnBed, FindsTheBedAmongEverythingAtThePoint) {
  const CropOnBedCase c = GetParam();
  PlacementScene s;
  ASSERT_TRUE(s.manager().Build(*s.bed.record->objectTemplate, c.bed));
  if (c.houseOver) {
    // Changed on the template before the build, so that the house made from it is already drawn
    // above the bed. Shifted by 0.4 it still covers the bed's point.
    s.house.root->GetComponent<engine::SpriteRenderer>()->SetSortingOrder(9);
    ASSERT_TRUE(s.manager().Build(*s.house.record->objectTemplate, c.bed + engine::Vec2{0.4f, 0}));
  }
  // Gives the bed its first frame, after which it is Ready, before a crop looks for it.
  s.plot.Frame();
  auto* bed = Only<PlantBase>(s.plot.scene);
  ASSERT_NE(bed, nullptr);
  // Recorded only from here on, so the events of the bed and the house don't count and the crop
  // must be the single one announced.
  EventRecorder built(EventsManager::onBuilded);

  ASSERT_TRUE(s.manager().BuildPlant(*s.crop.record->objectTemplate, c.bed, At(13, 0), At(13, 10),
                                     At(0, 4), At(13, 5), At(13, 10), At(13, 20), "Морковь"))
      << c.what;
  auto* carrot = Only<Plant>(s.plot.scene);
  ASSERT_NE(carrot, nullptr);
  // Crop and bed must refer to each other: the crop knows its parent, and the bed knows that it is
  // occupied and takes no second crop.
  EXPECT_EQ(carrot->ParentPB.get(), bed) << c.what;
  EXPECT_EQ(bed->OccupedBy.get(), carrot);
  // The crop takes the bed's point with z = 1 and sorting order 4, the same values a crop gets
  // when the player presses a bed and confirms.
  EXPECT_EQ(carrot->transform().position(), (engine::Vec3{c.bed.x, c.bed.y, 1}));
  EXPECT_EQ(carrot->spriteRenderer()->sortingOrder(), 4);
  EXPECT_TRUE(carrot->Loaded);
  // The times arrive in the order of the arguments: planted 13:00, end 13:10, left 0:04, sprout
  // 13:05, mature 13:10, dry 13:20. Six parameters of one type are easily swapped, so each is
  // checked by itself.
  EXPECT_EQ(carrot->PlantedTime, At(13, 0));
  EXPECT_EQ(carrot->EndTime, At(13, 10));
  EXPECT_EQ(carrot->TimeLeftDT, At(0, 4));
  EXPECT_EQ(carrot->SproutTime, At(13, 5));
  EXPECT_EQ(carrot->MatureTime, At(13, 10));
  EXPECT_EQ(carrot->DryTime, At(13, 20));
  EXPECT_THAT(built.Values<0>(), ElementsAre(carrot));
}

// In the first case the new crop spawns exactly on the bed and lies in front of it. In the second
// the bed is away from the view centre, at (2, 1), under a house at (2.4, 1).
INSTANTIATE_TEST_SUITE_P(Obstacles, CropOnBed,
                         ::testing::Values(CropOnBedCase{"bed at the view centre", {0, 0}, false},
                                           CropOnBedCase{"building over the bed", {2, 1}, true}));

// A save may hold two crops for one bed. The second is not dropped: the rebuild succeeds and
// announces it, but it stays without a bed and the first keeps its place.
TEST(BuildingManagerLoad, ACropWhoseBedIsTakenIsKeptWhereItStood) {
  PlacementScene s;
  ASSERT_TRUE(s.manager().Build(*s.bed.record->objectTemplate, {2, 2}));
  s.plot.Frame();
  auto* bed = Only<PlantBase>(s.plot.scene);
  Buildable& carrot = *s.crop.record->objectTemplate;
  ASSERT_TRUE(s.manager().BuildPlant(carrot, {2, 2}, At(13, 0), At(13, 10), At(0, 4), At(13, 5),
                                     At(13, 10), At(13, 20), "Морковь"));
  Plant* first = bed->OccupedBy.get();
  ASSERT_NE(first, nullptr);
  EventRecorder built(EventsManager::onBuilded);

  // The point is a tenth beside the bed's centre and still on the bed, so the crop does meet it
  // and is turned away because it is occupied.
  ASSERT_TRUE(s.manager().BuildPlant(carrot, {2.1f, 2}, At(13, 0), At(13, 10), At(0, 4), At(13, 5),
                                     At(13, 10), At(13, 20), "Морковь"));
  ASSERT_EQ(built.count(), 1u);
  // With two crops in the scene Only would return null, so the second is taken from its event,
  // which carries the base type.
  auto* second = dynamic_cast<Plant*>(std::get<0>(built.last()));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(bed->OccupedBy.get(), first);
  EXPECT_FALSE(second->ParentPB);
  // It keeps its saved x of 2.1 and z = 0; a crop accepted by the bed would have moved to x = 2
  // and z = 1.
  EXPECT_EQ(second->transform().position(), (engine::Vec3{2.1f, 2, 0}));
  EXPECT_EQ(s.manager().currentBuilding(), nullptr);
}

}  // namespace
}  // namespace farm
