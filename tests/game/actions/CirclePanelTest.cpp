// The action ring: what a press on each kind of object shows, the time texts, the one-second
// press-and-hold collect, the states in which presses are refused, a second press, the
// Delete (with its question) and Move buttons, and the log line of every item used.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Log.hpp"
#include "engine/time/Culture.hpp"
#include "game/farm/Item.hpp"
#include "tests/game/actions/RingScene.hpp"
#include "tests/game/support/EventRecorder.hpp"
#include "tests/game/support/NotificationSlots.hpp"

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

// A ready animal pays its produce on every one-second hold and stays ready.
TEST_F(CirclePanelTest, AReadyAnimalIsCollectedAgainAndAgain) {
  s.world.cow.root->GetComponent<Buildable>()->set_Profit(7);
  Buildable& cow = s.Place<Buildable>(s.world.cow);
  s.Seconds(2.2f);
  ASSERT_TRUE(cow.Ready());
  const std::int32_t money = s.world.stats().Money;
  for (int round = 1; round <= 2; ++round) {
    s.Press(cow);
    EXPECT_TRUE(ring.Collecting);
    s.Seconds(1.1f);
    s.Release(cow);
    EXPECT_EQ(s.world.stats().Money, money + 7 * round);
    EXPECT_TRUE(cow.Ready());
    EXPECT_TRUE(s.Free());
  }
}

// A ready building is a workshop: held for a second it pays once and starts its production
// over, so the next press shows its new time, and it pays again only when that has run out.
TEST_F(CirclePanelTest, AReadyBuildingPaysOnceAndStartsItsProductionOver) {
  s.world.house.root->GetComponent<Building>()->BuildingTimeSec = 2;
  s.world.house.root->GetComponent<Buildable>()->set_Profit(7);
  Building& mill = s.Place<Building>(s.world.house);
  s.Seconds(2.2f);
  ASSERT_TRUE(mill.Ready());
  const std::int32_t money = s.world.stats().Money;
  s.Press(mill);
  EXPECT_TRUE(ring.Collecting);
  s.Seconds(1.1f);
  s.Release(mill);
  EXPECT_EQ(s.world.stats().Money, money + 7);
  EXPECT_TRUE(s.Free());
  EXPECT_FALSE(mill.Ready());
  EXPECT_EQ(mill.EndTime - mill.BuildedTime, engine::TimeSpan::FromSeconds(2));
  EXPECT_GT(mill.EndTime, s.plot().scene.Now());

  s.Press(mill);
  EXPECT_FALSE(ring.Collecting);
  EXPECT_TRUE(ring.Opened());
  EXPECT_TRUE(s.TimeShown());
  EXPECT_EQ(ring.TimeLeft->text, engine::Culture::Current().FormatLongTime(mill.TimeLeftDT));
  EventsManager::OnCameraMove();
  s.Release(mill);

  s.Seconds(2.2f);
  ASSERT_TRUE(mill.Ready());
  s.Press(mill);
  s.Seconds(1.1f);
  s.Release(mill);
  EXPECT_EQ(s.world.stats().Money, money + 14);
}

// A growing animal shows its time left as a working building does.
TEST_F(CirclePanelTest, AGrowingAnimalShowsItsTimeLeft) {
  s.world.cow.root->GetComponent<Animal>()->BuildingTimeSec = 3725;
  Animal& cow = s.Place<Animal>(s.world.cow);
  s.Frames(1);
  s.Press(cow);
  EXPECT_TRUE(ring.Opened());
  EXPECT_TRUE(s.TimeShown());
  EXPECT_EQ(ring.TimeLeft->text, "1:02:04");
  EXPECT_TRUE(s.Shown(ring.MoveButton));
  s.Seconds(1.2f);
  EXPECT_EQ(ring.TimeLeft->text, "1:02:03");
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

// Nothing is pressed through a window: a window over the farm, or the placement's buttons,
// frees a shown ring at once and keeps presses out until the last of them has closed.
TEST_F(CirclePanelTest, AnyWindowFreesTheRingAndKeepsItShutUntilTheLastOneCloses) {
  PlantBase& bed = s.PlaceBed();
  for (Window* window : {static_cast<Window*>(s.shop), s.window}) {
    s.Press(bed);
    ASSERT_TRUE(ring.Opened());
    window->Open();
    EXPECT_TRUE(s.Free());
    s.Press(bed);
    EXPECT_FALSE(ring.isOpen);
    window->Close();
    s.Press(bed);
    EXPECT_TRUE(ring.Opened());
    EventsManager::OnCameraMove();
  }
  // One window over another: closing the upper one still leaves the lower one open.
  s.window->Open();
  s.dialog->Open();
  s.dialog->Close();
  s.Press(bed);
  EXPECT_FALSE(ring.isOpen);
  s.window->Close();
  s.Press(bed);
  EXPECT_TRUE(ring.Opened());
}

TEST_F(CirclePanelTest, AWindowOpeningDuringAHoldCancelsTheCollect) {
  Buildable& cow = s.Place<Buildable>(s.world.cow);
  s.Seconds(2.2f);
  ASSERT_TRUE(cow.Ready());
  EventRecorder collected(EventsManager::onCollected);
  s.Press(cow);
  ASSERT_TRUE(ring.Collecting);
  s.window->Open();
  s.Seconds(1.2f);
  EXPECT_TRUE(collected.empty());
  EXPECT_TRUE(s.Free());
  EXPECT_FALSE(ring.anim->GetBool("Collect"));
}

// A shown ring is freed by the next press on the plot: on its own object that is all, on
// another object the ring is taken for that one, and on the ground it just goes.
TEST_F(CirclePanelTest, ASecondPressFreesTheRingOrTakesItForTheOtherObject) {
  PlantBase& bed = s.PlaceBed();
  PlantBase& other = s.PlaceBed();
  s.Press(bed);
  s.Press(other);
  EXPECT_TRUE(ring.Opened());
  EXPECT_EQ(ring.selectedBuildable(), &other);
  s.Press(other);
  EXPECT_TRUE(s.Free());
  // A crop and its bed are one object to the player.
  Plant& crop = s.PlantOn(other);
  for (Buildable* second : {static_cast<Buildable*>(&other), static_cast<Buildable*>(&crop)}) {
    s.Press(second == &crop ? static_cast<Buildable&>(other) : crop);
    ASSERT_TRUE(ring.Opened());
    s.Press(*second);
    EXPECT_TRUE(s.Free());
  }

  s.Press(bed);
  ASSERT_TRUE(ring.Opened());
  s.Frames(1);
  s.plot().Press({-7, 7});
  s.plot().Release();
  EXPECT_TRUE(s.Free());
  // The press that takes the ring does not free it again in its own frame.
  s.plot().Press(bed.Position);
  EXPECT_TRUE(ring.Opened());
  EXPECT_EQ(ring.selectedBuildable(), &bed);
}

// Water and Fertilize are greyed: pressed, they say so in a notice.
TEST_F(CirclePanelTest, GreyedCareButtonsSayWhyTheyDoNothing) {
  NotificationSlots slots(s.plot().scene, 3);
  s.Frames(1);
  Plant& crop = s.PlantOn(s.PlaceBed());
  s.Press(crop);
  ring.WaterButton->RefusedClick();
  ring.FertilizeButton->RefusedClick();
  EXPECT_EQ(slots.Text(0).text, "Полив пока недоступен");
  EXPECT_EQ(slots.Text(1).text, "Удобрения пока недоступны");
  EXPECT_TRUE(ring.Opened());
}

// Delete asks "Удалить?" first: Нет keeps the object, Да removes it, and nothing is paid back.
TEST_F(CirclePanelTest, DeleteAsksFirstAndPaysNothingBack) {
  PlantBase& bed = s.PlaceBed();
  EventRecorder deleted(EventsManager::DeleteBuildableHandler);
  const std::int32_t money = s.world.stats().Money;
  s.Press(bed);
  ring.Delete->Click();
  EXPECT_TRUE(s.Free());
  EXPECT_TRUE(s.dialog->Opened());
  EXPECT_EQ(s.dialog->NameT->text, "Грядка");
  EXPECT_TRUE(deleted.empty());
  // While it asks, presses on the plot open no ring.
  s.Press(bed);
  EXPECT_FALSE(ring.isOpen);
  s.dialog->NoB->Click();
  EXPECT_FALSE(s.dialog->Opened());
  EXPECT_TRUE(deleted.empty());

  s.Press(bed);
  ring.Delete->Click();
  s.dialog->YesB->Click();
  EXPECT_THAT(deleted.Values<0>(), ElementsAre(&bed));
  EXPECT_FALSE(s.dialog->Opened());
  EXPECT_EQ(s.world.stats().Money, money);
}

TEST_F(CirclePanelTest, DeleteOnTheBedOfACropRemovesTheCropAndLeavesTheBedFree) {
  PlantBase& bed = s.PlaceBed();
  Plant& crop = s.PlantOn(bed);
  EventRecorder deleted(EventsManager::DeleteBuildableHandler);
  s.Press(bed);
  ring.Delete->Click();
  EXPECT_EQ(s.dialog->NameT->text, "Морковь");
  s.dialog->YesB->Click();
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
  s.dialog->YesB->Click();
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

// Upright the HUD takes two rows, and the ring keeps below the deeper band given for it.
TEST_F(CirclePanelTest, UprightTheRingKeepsBelowTheDeeperBand) {
  PlantBase& bed = s.PlaceBed();
  ring.keepClearTop = 100;
  ring.keepClearTopUpright = 168;
  engine::Canvas& canvas = *engine::Canvas::Of(ring.object());
  canvas.SetScreenSize({720, 1280});
  s.plot().camera->SetScreenSize({720, 1280});
  const engine::Vec2 world = s.plot().camera->ScreenToWorld({360, 20});
  bed.transform().SetPosition({world.x, world.y, 0});
  s.Press(bed);
  const float k = canvas.scaleFactor();
  EXPECT_NEAR(ring.transform().position().y, (168 + 120) * k, 0.5f);
}

}  // namespace
}  // namespace farm
