// The action ring: what a press on each kind of object shows, the time texts, the one-second
// press-and-hold collect, the states in which presses are refused, the Delete and Move
// buttons, and the log line of every item used.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Log.hpp"
#include "engine/time/Culture.hpp"
#include "game/farm/Item.hpp"
#include "tests/game/actions/RingScene.hpp"
#include "tests/game/support/EventRecorder.hpp"

namespace farm {
namespace {

using ::testing::ElementsAre;

class CirclePanelTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("LC_ALL", "ru_RU.UTF-8", 1); }

  RingScene s;
  CirclePanel& ring = *s.ring;
};

TEST_F(CirclePanelTest, AGrowingCropShowsItsNameTimeAndGreyedCareButtonsWithoutMove) {
  PlantBase& bed = s.PlaceBed();
  Plant& crop = s.PlantOn(bed);
  s.Seconds(1);
  // Pressing the crop or the bed it grows on shows the crop's ring.
  for (Buildable* pressed : {static_cast<Buildable*>(&crop), static_cast<Buildable*>(&bed)}) {
    SCOPED_TRACE(pressed->object().name());
    s.Press(*pressed);
    EXPECT_TRUE(ring.isOpen);
    EXPECT_TRUE(ring.Opened());
    EXPECT_EQ(ring.selectedBuildable(), pressed);
    EXPECT_EQ(ring.NameT->text, "Морковь");
    EXPECT_TRUE(s.TimeShown());
    EXPECT_EQ(ring.TimeLeft->text, crop.TimeLeftTXT);
    EXPECT_EQ(ring.TimeLeft->text, "0:00:03");
    EXPECT_TRUE(s.Shown(ring.Delete));
    EXPECT_FALSE(s.Shown(ring.MoveButton));
    // Nothing to water with and no booster to spend: shown, but they cannot be pressed.
    for (const auto* care : {&ring.WaterButton, &ring.FertilizeButton}) {
      EXPECT_TRUE(s.Shown(*care));
      EXPECT_FALSE((*care)->CanClick());
    }
    EventsManager::OnCameraMove();
    EXPECT_TRUE(s.Free());
    EXPECT_FALSE(s.Shown(ring.WaterButton));
    EXPECT_TRUE(s.Shown(ring.MoveButton));
    EXPECT_FALSE(s.TimeShown());
  }
}

// Objects without a clock: their name with Delete and Move. The ring is free again after a pan,
// so the next press is taken.
TEST_F(CirclePanelTest, ObjectsWithoutAClockShowTheirNameWithDeleteAndMove) {
  PlantBase& bed = s.PlaceBed();
  Decoration& fountain = s.PlaceDecoration<Decoration>("Фонтан");
  Tree& pine = s.PlaceDecoration<Tree>("Сосна");
  struct Case {
    Buildable* pressed;
    const char* name;
  };
  for (const Case& c : {Case{&bed, "Грядка"}, Case{&fountain, "Фонтан"}, Case{&pine, "Сосна"}}) {
    SCOPED_TRACE(c.name);
    s.Press(*c.pressed);
    EXPECT_TRUE(ring.Opened());
    EXPECT_EQ(ring.NameT->text, c.name);
    EXPECT_TRUE(s.Shown(ring.Delete));
    EXPECT_TRUE(s.Shown(ring.MoveButton));
    EXPECT_FALSE(s.Shown(ring.WaterButton));
    EXPECT_FALSE(s.TimeShown());
    s.Frames(20);
    EXPECT_TRUE(ring.Opened());
    EventsManager::OnCameraMove();
    EXPECT_TRUE(s.Free());
  }
}

TEST_F(CirclePanelTest, TheTimeTextIsRefreshedEveryFifthOfASecond) {
  Plant& crop = s.PlantOn(s.PlaceBed());
  s.Press(crop);
  ring.TimeLeft->text = "стёрто";
  s.Seconds(0.1f);
  EXPECT_EQ(ring.TimeLeft->text, "стёрто");
  s.Seconds(0.12f);
  EXPECT_EQ(ring.TimeLeft->text, crop.TimeLeftTXT);
}

TEST_F(CirclePanelTest, ABuildingShowsItsTimeLeftAsHoursMinutesAndSeconds) {
  Building& mill = s.Place<Building>(s.world.house);
  s.Frames(1);
  s.Press(mill);
  EXPECT_TRUE(ring.Opened());
  EXPECT_EQ(ring.NameT->text, "Мельница");
  EXPECT_TRUE(s.TimeShown());
  EXPECT_EQ(ring.TimeLeft->text, "1:02:04");
  EXPECT_TRUE(s.Shown(ring.MoveButton));
  s.Seconds(1.2f);
  EXPECT_EQ(ring.TimeLeft->text, "1:02:03");
}

// A crop that ripens or a building that finishes while shown frees the ring within one
// refresh, so the next press collects it.
TEST_F(CirclePanelTest, AnObjectThatTurnsReadyWhileShownFreesTheRing) {
  s.world.house.root->GetComponent<Building>()->BuildingTimeSec = 4;
  using Make = Buildable& (*)(RingScene&);
  const Make makers[] = {
      [](RingScene& r) -> Buildable& { return r.PlantOn(r.PlaceBed()); },
      [](RingScene& r) -> Buildable& { return r.Place<Building>(r.world.house); }};
  for (Make make : makers) {
    Buildable* b = &make(s);
    SCOPED_TRACE(b->object().name());
    s.Seconds(3.8f);
    s.Press(*b);
    ASSERT_TRUE(ring.Opened());
    s.Seconds(0.3f);
    ASSERT_TRUE(b->Ready());
    s.Seconds(0.2f);
    EXPECT_TRUE(s.Free());
    s.Press(*b);
    EXPECT_TRUE(ring.Collecting);
    EventsManager::OnCameraMove();
  }
}

// A purchase made while the ring is shown for another object: the ring goes, and its Move can
// no longer take the placement away from the new object.
TEST_F(CirclePanelTest, APlacementStartedWhileTheRingIsShownClosesIt) {
  PlantBase& bed = s.PlaceBed();
  s.Press(bed);
  ASSERT_TRUE(ring.Opened());
  s.world.Buy(s.world.house, 0);
  Buildable* bought = s.manager().currentBuilding();
  EXPECT_TRUE(s.Free());
  ring.MoveButton->Click();
  EXPECT_EQ(s.manager().currentBuilding(), bought);
  EXPECT_FALSE(bed.Moving);
}

// The press on a ready object starts a hold; what happens after half a second decides.
TEST_F(CirclePanelTest, HoldingARipeCropForOneSecondHarvestsItAndAnythingElseCancels) {
  struct Case {
    const char* what;
    bool release;
    bool pan;
    float held;
    bool harvested;
  };
  const Case cases[] = {
      {"held for one second", false, false, 1.04f, true},
      {"released after half a second", true, false, 0.5f, false},
      {"a pan starts after half a second", false, true, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlantBase& bed = s.PlaceBed();
    Plant& crop = s.PlantOn(bed);
    s.Seconds(4.2f);
    ASSERT_TRUE(crop.Ready());
    EventRecorder collected(EventsManager::onCollected);

    s.Press(bed);
    EXPECT_TRUE(ring.Collecting);
    EXPECT_TRUE(ring.isOpen);
    EXPECT_FALSE(ring.Opened());  // the window stays hidden during the hold
    EXPECT_TRUE(ring.anim->GetBool("Collect"));
    s.Seconds(c.held - 0.04f);
    EXPECT_TRUE(collected.empty());
    if (c.release) s.Release(bed);
    if (c.pan) EventsManager::OnCameraMove();
    s.Frames(3);

    EXPECT_FALSE(ring.Collecting);
    EXPECT_FALSE(ring.anim->GetBool("Collect"));
    EXPECT_TRUE(s.Free());
    if (c.harvested) {
      EXPECT_THAT(collected.Values<0>(), ElementsAre(&crop));
      EXPECT_EQ(bed.OccupedBy.get(), nullptr);
    } else {
      EXPECT_TRUE(collected.empty());
      EXPECT_EQ(bed.OccupedBy.get(), &crop);
      // Cancelled, the crop is still there to be harvested.
      s.Press(crop);
      s.Seconds(1.1f);
      EXPECT_THAT(collected.Values<0>(), ElementsAre(&crop));
    }
    EventsManager::DeleteBuildable(&bed);
    bed.scene().Destroy(bed.object());
    s.Frames(1);
  }
}

// A ready animal or building pays its produce on every one-second hold and stays ready.
TEST_F(CirclePanelTest, AReadyAnimalOrBuildingIsCollectedAgainAndAgain) {
  s.world.house.root->GetComponent<Building>()->BuildingTimeSec = 2;
  for (Template* t : {&s.world.cow, &s.world.house}) {
    SCOPED_TRACE(t->record->Name);
    t->root->GetComponent<Buildable>()->set_Profit(7);
    Buildable& b = s.Place<Buildable>(*t);
    s.Seconds(2.2f);
    ASSERT_TRUE(b.Ready());
    const std::int32_t money = s.world.stats().Money;
    for (int round = 1; round <= 2; ++round) {
      s.Press(b);
      EXPECT_TRUE(ring.Collecting);
      s.Seconds(1.1f);
      s.Release(b);
      EXPECT_EQ(s.world.stats().Money, money + 7 * round);
      EXPECT_TRUE(b.Ready());
      EXPECT_TRUE(s.Free());
    }
  }
}

TEST_F(CirclePanelTest, PressesAreRefusedWhileAPlacementRunsAndTakenAgainAfterIt) {
  PlantBase& bed = s.PlaceBed();
  struct Case {
    const char* what;
    void (*start)(RingScene&);
    void (*end)(RingScene&);
  };
  const Case cases[] = {
      {"a purchase confirmed", [](RingScene& r) { r.world.Buy(r.world.bed, 0); },
       [](RingScene& r) {
         r.Frames(2);
         r.world.confirm().Click();
       }},
      {"a purchase cancelled", [](RingScene& r) { r.world.Buy(r.world.bed, 0); },
       [](RingScene& r) { r.world.cancel().Click(); }},
      {"a purchase refused: nothing to place", [](RingScene& r) { r.world.Buy(r.world.bed, 5000); },
       [](RingScene&) {}},
      {"an item of the shop used, then its placement confirmed",
       [](RingScene& r) {
         static Item item;
         item.type = Item::Type::FromShop;
         item.buildable = r.world.bed.record->objectTemplate.get();
         EventsManager::OnUseItem(nullptr, &item);
       },
       [](RingScene& r) {
         r.Frames(2);
         r.world.confirm().Click();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.start(s);
    const bool placing = s.manager().currentBuilding() != nullptr;
    if (placing) {
      s.Press(bed);
      EXPECT_FALSE(ring.isOpen);
    }
    c.end(s);
    s.Frames(1);
    EXPECT_EQ(s.manager().currentBuilding(), nullptr);
    s.Press(bed);
    EXPECT_TRUE(ring.Opened());
    EventsManager::OnCameraMove();
  }
}

// A developer's trace of every item the player uses: the name of its record, or for an
// object bought into the inventory (an item made at run time) the name it shows.
TEST_F(CirclePanelTest, EveryItemUsedWritesItsLine) {
  Item record_item;
  record_item.SetName("TerrainX1");
  record_item.Name = "Расширение участка x1";
  Item bought;
  bought.type = Item::Type::FromShop;
  bought.Name = "Забор";
  engine::LogCapture log;
  EventsManager::OnUseItem(nullptr, &record_item);
  EventsManager::OnUseItem(nullptr, &bought);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"TerrainX1", "Забор"}));
}

TEST_F(CirclePanelTest, PressesAreIgnoredWhileAnyWindowIsOpen) {
  PlantBase& bed = s.PlaceBed();
  PlantBase& other = s.PlaceBed();
  s.shop->Open();
  s.Press(bed);
  EXPECT_FALSE(ring.isOpen);
  s.shop->Close();
  s.Press(bed);
  EXPECT_TRUE(ring.Opened());
  // Its own window counts too: a second press is ignored while it is shown.
  s.Press(other);
  EXPECT_EQ(ring.selectedBuildable(), &bed);
}

TEST_F(CirclePanelTest, DeleteOnTheBedOfACropRemovesTheCropAndLeavesTheBedFree) {
  PlantBase& bed = s.PlaceBed();
  Plant& crop = s.PlantOn(bed);
  EventRecorder deleted(EventsManager::DeleteBuildableHandler);
  s.Press(bed);
  ring.Delete->Click();
  EXPECT_THAT(deleted.Values<0>(), ElementsAre(&crop));
  EXPECT_EQ(bed.OccupedBy.get(), nullptr);
  EXPECT_TRUE(s.Free());
  s.Frames(1);
  s.Press(bed);
  EXPECT_EQ(ring.NameT->text, "Грядка");
}

TEST_F(CirclePanelTest, MoveStartsMovingAFreeObjectButLeavesACropWhereItIs) {
  PlantBase& bed = s.PlaceBed();
  Plant& crop = s.PlantOn(bed);
  s.Press(bed);
  ring.MoveButton->Click();
  EXPECT_TRUE(ring.Opened());
  EXPECT_EQ(s.manager().currentBuilding(), nullptr);
  EventsManager::OnCameraMove();

  ring.Delete->object().SetActive(true);
  s.Press(crop);
  ring.Delete->Click();
  s.Frames(1);
  s.Press(bed);
  ring.MoveButton->Click();
  EXPECT_TRUE(s.Free());
  EXPECT_EQ(s.manager().currentBuilding(), &bed);
  EXPECT_TRUE(bed.Moving);
  EXPECT_FALSE(ring.CanOpen);
  s.world.confirm().Click();
  EXPECT_TRUE(ring.CanOpen);
}

// A time routine belongs to the opening that started it: after the ring was freed and taken for
// another object it neither writes its own object's time nor frees the new ring.
TEST_F(CirclePanelTest, TimeRoutinesEndWhenTheRingIsFreed) {
  Plant& crop = s.PlantOn(s.PlaceBed());
  Building& mill = s.Place<Building>(s.world.house);
  s.Seconds(3.9f);
  s.Press(crop);
  EventsManager::OnCameraMove();
  s.Press(mill);
  s.Seconds(0.5f);
  ASSERT_TRUE(crop.Ready());
  EXPECT_TRUE(ring.Opened());
  EXPECT_EQ(ring.selectedBuildable(), &mill);
  EXPECT_EQ(ring.TimeLeft->text, engine::Culture::Current().FormatLongTime(mill.TimeLeftDT));
}

// The ring opens over the object, and near an edge of the screen moves inward just enough to
// be read and pressed whole.
TEST_F(CirclePanelTest, TheRingStandsOverTheObjectAndStaysWholeOnTheScreen) {
  PlantBase& bed = s.PlaceBed();
  struct Case {
    const char* where;
    engine::Vec2 screen;
    engine::Vec2 ring;
    float clearTop = 0;
  };
  const Case cases[] = {
      {"middle of the screen", {700, 300}, {700, 300}},
      {"top left corner", {5, 5}, {120, 120}},
      {"bottom right corner", {1275, 715}, {1160, 600}},
      {"left edge", {30, 400}, {120, 400}},
      {"top edge, below the HUD's band", {640, 20}, {640, 220}, 100},
      {"middle, the band far above", {700, 300}, {700, 300}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ring.keepClearTop = c.clearTop;
    const engine::Vec2 world = s.plot().camera->ScreenToWorld(c.screen);
    bed.transform().SetPosition({world.x, world.y, 0});
    s.Press(bed);
    const engine::Vec3 at = ring.transform().position();
    EXPECT_NEAR(at.x, c.ring.x, 0.5f);
    EXPECT_NEAR(at.y, c.ring.y, 0.5f);
    EventsManager::OnCameraMove();
  }
}

}  // namespace
}  // namespace farm
