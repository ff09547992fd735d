// Farm machinery: the ring's harvest with fuel, its placeholder action, opening and closing
// the ring on a machine, the crop list that fills itself as crops ripen, machines driving to
// ripe crops, and the fuel a machinery item brings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/actions/SetTechniqueCircle.hpp"
#include "game/actions/Technique.hpp"
#include "game/actions/TechniqueManager.hpp"
#include "game/farm/Item.hpp"
#include "game/farm/Plant.hpp"
#include "tests/game/support/EventRecorder.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"
#include "tests/game/support/PlotScene.hpp"

namespace farm {
namespace {

using ::testing::ElementsAre;

// Builds a machinery manager with a hidden ring around it: a collect button with its caption, and
// a close button. Tests put crops into the manager's lists, open the ring with OpenFor, click the
// buttons directly and then read the fuel, the crops and the notices. A frame lasts 0.05 s here,
// so 20 frames make one second of growth or driving.
class MachineryTest : public FarmSceneFixture {
 protected:
  void SetUp() override {
    FarmSceneFixture::SetUp();
    // The instance is static and outlives a test's scene, so it is cleared here and again in
    // TearDown; otherwise a test could meet the manager of a scene that is already gone.
    TechniqueManager::instance = nullptr;
    {
      // The manager's references are wired and the ring is switched off inside this loading scope,
      // which ends before the first frame runs.
      auto loading = scene.BeginLoading();
      engine::SceneObject& holder = scene.CreateObject("Machinery");
      manager = &holder.AddComponent<TechniqueManager>();
      engine::SceneObject& ring = scene.CreateObject("Ring");
      ring.AddComponent<engine::RectTransform>().sizeDelta = {200, 120};
      collect = &ring.CreateChild("CollectB").AddComponent<engine::Button>();
      caption = &collect->object().CreateChild("Caption").AddComponent<engine::Text>();
      close = &ring.CreateChild("CloseB").AddComponent<engine::Button>();
      manager->circlePanel = &ring.transform();
      manager->collectBtn = collect;
      manager->closeBtn = close;
      manager->collectBtnTxt = caption;
      ring.SetActive(false);
    }
    RunFrames(1);
  }
  void TearDown() override {
    TechniqueManager::instance = nullptr;
    FarmSceneFixture::TearDown();
  }

  // A crop standing on the plot at (x, y), ready or still growing.
  Plant& Crop(float x, float y, bool ready) {
    engine::SceneObject& object = scene.CreateObject("Crop");
    object.transform().SetPosition({x, y, -1});
    auto& plant = object.AddComponent<Plant>();
    if (ready) {
      // Restored long after it ripened: it stays ready.
      plant.Loaded = true;
      plant.set_Ready(true);
    }
    return plant;
  }
  // The ring opened for a machine of that record, as a tap does.
  void OpenFor(const InfoTechnique& info) {
    // Each call makes a new machine that keeps a pointer to the record, so the caller's
    // InfoTechnique must live as long as the machine is used. Closing first drops the action of
    // the previous opening, so a later click answers for this machine alone.
    engine::SceneObject& object = scene.CreateObject("Machine");
    auto& machine = object.AddComponent<Technique>();
    machine.infoTechnique = &info;
    manager->CloseCircle();
    manager->OpenCircle({0, 0});
    manager->SetCollect(machine);
  }

  // The notices asked for since the last ClearNotices.
  std::vector<std::string> Notices() const {
    std::vector<std::string> texts;
    for (std::size_t i = seen_; i < manager->notices().size(); ++i) {
      texts.push_back(manager->notices()[i].text);
    }
    return texts;
  }
  // Throws when no notice has arrived since the last ClearNotices, so check Notices first.
  engine::Color FirstNoticeColor() const { return manager->notices().at(seen_).color; }
  // Nothing is erased from the manager; only the starting mark moves. With two notices so far, the
  // mark becomes 2 and the next notice is the first one Notices returns.
  void ClearNotices() { seen_ = manager->notices().size(); }

  TechniqueManager* manager = nullptr;
  engine::Button* collect = nullptr;
  engine::Button* close = nullptr;
  engine::Text* caption = nullptr;

 private:
  std::size_t seen_ = 0;
};

// The fuel left is the starting fuel minus the consumption times the crops harvested. Every second
// entry of four with fuel 4 takes entries 0 and 2, which leaves 4 - 2 * 1 = 2. A crop that is not
// ready costs nothing, so {ready, growing, ready} with fuel 3 leaves 1. The result has no floor at
// zero: three crops at 2 each from a tank of 3 give -3.
TEST_F(MachineryTest, TheCollectButtonHarvestsReadyCropsAsFarAsTheFuelReaches) {
  struct Case {
    const char* name;
    std::vector<bool> ready;
    std::int32_t fuel;
    std::int32_t step;
    std::int32_t consumption;
    std::vector<bool> harvested;
    std::int32_t fuelAfter;
  };
  const Case cases[] = {
      {"five ready, fuel 3",
       {true, true, true, true, true},
       3,
       1,
       1,
       {true, true, true, false, false},
       0},
      {"the second not ready", {true, false, true}, 3, 1, 1, {true, false, true}, 1},
      {"fewer crops than fuel", {true, true}, 5, 1, 1, {true, true}, 3},
      {"every second entry", {true, true, true, true}, 4, 2, 1, {true, false, true, false}, 2},
      {"two litres a crop", {true, true, true}, 3, 1, 2, {true, true, true}, -3},
      {"a step of 0 walks one by one", {true, true}, 2, 0, 1, {true, true}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearNotices();
    std::vector<Plant*> crops;
    for (std::size_t i = 0; i < c.ready.size(); ++i) {
      crops.push_back(&Crop(static_cast<float>(i), 0, c.ready[i]));
      // AddPlant is called directly instead of waiting for the crop to ripen, which is how a crop
      // that is still growing can stand in the list.
      manager->AddPlant(*crops.back());
    }
    manager->ordinaryDiesel = c.fuel;
    // Two fields share this name. The manager's is the stride through the crop list, while the one
    // in the machine's record is the fuel each harvested crop costs.
    manager->consumptionFuel = c.step;
    InfoTechnique info;
    info.consumptionFuel = c.consumption;
    OpenFor(info);
    collect->Click();
    std::vector<bool> harvested;
    // A harvested crop is only marked for destruction until the next frame, so the pointers must
    // be read here, before RunFrames.
    for (Plant* crop : crops) harvested.push_back(crop->object().PendingDestroy());
    EXPECT_EQ(harvested, c.harvested);
    EXPECT_EQ(manager->ordinaryDiesel, c.fuelAfter);
    EXPECT_THAT(Notices(), ElementsAre("Ну типа собрал"));
    EXPECT_EQ(FirstNoticeColor(), (engine::Color{0, 1, 0, 1}));
    EXPECT_FALSE(manager->CircleShown());
    // Harvested crops left the list with their targets; the others wait there.
    EXPECT_EQ(manager->plants.size(), manager->targets.size());
    for (const auto& left : manager->plants) EXPECT_FALSE(left->object().PendingDestroy());
    RunFrames(1);
    // Crops that were not harvested stay in the scene, so they are switched off, and both lists
    // are emptied together because each target belongs to the crop at the same index. The next
    // case then starts with its own crops only.
    for (const auto& left : manager->plants) left->object().SetActive(false);
    manager->plants.items.clear();
    manager->targets.clear();
  }
}

// Both tanks are empty, so the refusal cannot depend on which one the machine draws from. The ring
// closes even though nothing was harvested.
TEST_F(MachineryTest, AnEmptyTankHarvestsNothingAndSaysSo) {
  for (auto kind :
       {InfoTechnique::TypeFuel::OrdinaryDiesel, InfoTechnique::TypeFuel::HighoctaneDiesel}) {
    ClearNotices();
    Plant& crop = Crop(1, 1, true);
    manager->AddPlant(crop);
    manager->ordinaryDiesel = 0;
    manager->highoctaneDiesel = 0;
    InfoTechnique info;
    info.typeFuel = kind;
    OpenFor(info);
    collect->Click();
    EXPECT_FALSE(crop.object().PendingDestroy());
    EXPECT_THAT(Notices(), ElementsAre("Недостаточно топлива"));
    EXPECT_EQ(FirstNoticeColor(), (engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(manager->CircleShown());
    manager->plants.items.clear();
    manager->targets.clear();
  }
}

TEST_F(MachineryTest, HighOctaneFuelHarvestsQuietlyAndAnUnknownFuelHarvestsNothing) {
  Plant& crop = Crop(1, 1, true);
  manager->AddPlant(crop);
  InfoTechnique info;
  // A value outside the two fuel kinds used in these tests: the click reaches neither tank and
  // ends in a notice, with the crop left standing.
  info.typeFuel = static_cast<InfoTechnique::TypeFuel>(7);
  OpenFor(info);
  collect->Click();
  EXPECT_FALSE(crop.object().PendingDestroy());
  EXPECT_THAT(Notices(), ElementsAre("Нет посаженных растений"));

  ClearNotices();
  info.typeFuel = InfoTechnique::TypeFuel::HighoctaneDiesel;
  OpenFor(info);
  collect->Click();
  EXPECT_TRUE(crop.object().PendingDestroy());
  // One crop costs 1, so this tank goes from 3 to 2 while the ordinary one keeps its 3. Unlike a
  // harvest on ordinary fuel, this one adds no notice.
  EXPECT_EQ(manager->highoctaneDiesel, 2);
  EXPECT_EQ(manager->ordinaryDiesel, 3);
  EXPECT_TRUE(Notices().empty());
}

TEST_F(MachineryTest, AnOtherMachineShowsItsCaptionAndOnlyAPromise) {
  InfoTechnique info;
  info.typeCollect = InfoTechnique::TypeCollect::Other;
  info.txtCollectBtn = "Вспахать";
  OpenFor(info);
  EXPECT_EQ(caption->text, "Вспахать");
  EXPECT_TRUE(manager->CircleShown());
  collect->Click();
  EXPECT_THAT(Notices(), ElementsAre("Скоро..."));
  EXPECT_EQ(FirstNoticeColor(), (engine::Color{1, 235.0f / 255, 4.0f / 255, 1}));
  EXPECT_FALSE(manager->CircleShown());
  // The action went with the ring.
  collect->Click();
  EXPECT_EQ(Notices().size(), 1u);

  // A collect kind outside the two attaches nothing.
  info.typeCollect = static_cast<InfoTechnique::TypeCollect>(5);
  OpenFor(info);
  collect->Click();
  // Still the single notice from the first click: the unknown kind attached no action, and the
  // earlier one did not survive the reopening.
  EXPECT_EQ(Notices().size(), 1u);
}

TEST_F(MachineryTest, TheCloseButtonHidesTheRingAndItsActionGoesWithIt) {
  Plant& crop = Crop(1, 1, true);
  manager->AddPlant(crop);
  InfoTechnique info;
  OpenFor(info);
  ASSERT_TRUE(manager->CircleShown());
  close->Click();
  EXPECT_FALSE(manager->CircleShown());
  // The button is clicked directly although the ring is hidden. Had the action stayed attached,
  // this would harvest the crop and leave 2 in the tank.
  collect->Click();
  EXPECT_FALSE(crop.object().PendingDestroy());
  EXPECT_EQ(manager->ordinaryDiesel, 3);
}

TEST_F(MachineryTest, CropsJoinTheListWhenTheyRipenAndLeaveItWhenHarvestedOrDeleted) {
  Plant& early = Crop(2, 3, false);
  early.GrowthTimeSec = 1;
  Plant& late = Crop(-1, 4, false);
  late.GrowthTimeSec = 2;
  Plant& removed = Crop(5, 5, false);
  removed.GrowthTimeSec = 1;
  // The late crop is announced first, so the order checked below can only come from the ripening
  // times, not from the order of building.
  for (Plant* crop : {&late, &early, &removed}) EventsManager::OnBuilded(crop);
  RunFrames(10);
  EXPECT_EQ(manager->plants.size(), 0u);
  // Deleted at 0.5 s, halfway through its growth. It would have ripened together with the early
  // crop, so the single entry checked below shows that a deleted crop never joins.
  removed.DeleteBuilding(removed);
  RunFrames(12);
  ASSERT_EQ(manager->plants.size(), 1u);
  EXPECT_EQ(manager->plants[0].get(), &early);
  // A target takes the crop's x and y but has z 0, although the crop itself stands at z -1.
  EXPECT_THAT(manager->targets, ElementsAre(engine::Vec3{2, 3, 0}));
  // 42 frames in all, or 2.1 s, just past the late crop's two seconds. It is added behind the
  // early one.
  RunFrames(20);
  ASSERT_EQ(manager->plants.size(), 2u);
  EXPECT_EQ(manager->plants[1].get(), &late);
  EXPECT_THAT(manager->targets, ElementsAre(engine::Vec3{2, 3, 0}, engine::Vec3{-1, 4, 0}));

  // The crop and its target leave the lists during the call itself; no frame has to run in
  // between.
  early.Collect();
  ASSERT_EQ(manager->plants.size(), 1u);
  EXPECT_EQ(manager->plants[0].get(), &late);
  EXPECT_THAT(manager->targets, ElementsAre(engine::Vec3{-1, 4, 0}));
  late.DeleteBuilding(late);
  EXPECT_EQ(manager->plants.size(), 0u);
  EXPECT_TRUE(manager->targets.empty());
}

TEST_F(MachineryTest, AMachineDrivesToTheFirstRipeCropHarvestsItAndDrivesHome) {
  InfoTechnique info;
  info.speedMove = 2;
  engine::SceneObject& object = scene.CreateObject("Harvester");
  object.transform().SetPosition({0, 0, 0});
  auto& machine = object.AddComponent<Technique>();
  machine.infoTechnique = &info;
  // The machine moves 0.1 units a frame, so it is 1.0 from the crop after 30 frames and 0.9 after
  // 31. A reach of 0.95 lies between the two, so float rounding cannot shift the harvest by a
  // frame.
  machine.maxDis = 0.95f;
  Plant& far = Crop(4, 0, true);
  Plant& growing = Crop(4, 2, false);
  manager->AddPlant(far);
  manager->AddPlant(growing);
  RunFrames(1);  // the machine's first frame: home is where it stands, and a first step
  EXPECT_EQ(machine.defaultPosition, (engine::Vec2{0, 0}));
  RunFrames(9);  // 0.5 s in all at 2 units a second
  EXPECT_NEAR(object.transform().position().x, 1.0f, 1e-4);
  // The second crop stands at y 2, so a y of exactly 0 shows the machine heading for the first
  // entry alone.
  EXPECT_EQ(object.transform().position().y, 0.0f);
  EventRecorder collected(EventsManager::onCollected);
  // Closer than 0.95 units once 1.55 s have passed.
  RunFrames(20);
  EXPECT_TRUE(collected.empty());
  RunFrames(1);
  EXPECT_THAT(collected.Values<0>(), ElementsAre(&far));
  ASSERT_EQ(manager->plants.size(), 1u);
  EXPECT_EQ(manager->plants[0].get(), &growing);
  // The next crop is not ready: home again.
  const float turned_at = object.transform().position().x;
  RunFrames(5);
  EXPECT_NEAR(object.transform().position().x, turned_at - 0.5f, 1e-4);
  // About 2.6 units remain, which takes some 26 frames, so 40 leave a margin. The exact comparison
  // below requires the last step to land on home without overshooting it.
  RunFrames(40);
  EXPECT_EQ(object.transform().position(), (engine::Vec3{0, 0, 0}));
}

TEST_F(MachineryTest, UsingAMachineryItemRefillsTheOrdinaryFuel) {
  Item tractor;
  tractor.type = Item::Type::Technic;
  Item egg;
  egg.type = Item::Type::Product;
  // Starting from an empty tank, the check below holds whether the refill is added to the fuel or
  // replaces it.
  manager->ordinaryDiesel = 0;
  EventsManager::OnUseItem(nullptr, &egg);
  EXPECT_EQ(manager->ordinaryDiesel, 0);
  EventsManager::OnUseItem(nullptr, &tractor);
  EXPECT_EQ(manager->ordinaryDiesel, manager->refillFuel);
  EXPECT_EQ(manager->highoctaneDiesel, 3);
}

// A tap on the machine's collider opens the ring next to it, on the screen.
TEST(MachineryRing, ATapOnAMachineOpensTheRingAtItsScreenPoint) {
  TechniqueManager::instance = nullptr;
  // Declared before the plot so that it is destroyed after it: the machine in the scene points to
  // this record.
  InfoTechnique info;
  info.txtCollectBtn = "Собрать урожай";
  TechniqueManager* manager = nullptr;
  engine::SceneObject* ring = nullptr;
  // The callback fills the scene while the plot is being constructed and sets manager and ring
  // through its captures, so both are usable only after this statement. The collect and close
  // buttons are not wired here; opening the ring has to work without them.
  PlotScene plot([&](PlotScene& p) {
    engine::SceneObject& holder = p.scene.CreateObject("Machinery");
    manager = &holder.AddComponent<TechniqueManager>();
    ring = &p.scene.CreateObject("Ring");
    auto& rect = ring->AddComponent<engine::RectTransform>();
    rect.sizeDelta = {10, 10};
    manager->circlePanel = &ring->transform();
    engine::SceneObject& text = ring->CreateChild("Caption");
    manager->collectBtnTxt = &text.AddComponent<engine::Text>();
    ring->SetActive(false);
    engine::SceneObject& machine = p.scene.CreateObject("Harvester");
    machine.transform().SetPosition({1, 1, 0});
    machine.AddComponent<engine::Collider>().size = {1, 1};
    machine.AddComponent<Technique>().infoTechnique = &info;
    machine.AddComponent<SetTechniqueCircle>();
  });
  plot.Press({1, 1});
  plot.Release();
  ASSERT_TRUE(manager->CircleShown());
  const engine::Vec2 expected = plot.ScreenOf({1, 1});
  EXPECT_NEAR(ring->transform().position().x, expected.x, 0.5f);
  EXPECT_NEAR(ring->transform().position().y, expected.y, 0.5f);
  EXPECT_EQ(manager->collectBtnTxt->text, "Собрать урожай");
  // A failed ASSERT above returns before this line, which is why the tests here also clear the
  // instance when they start.
  TechniqueManager::instance = nullptr;
}

}  // namespace
}  // namespace farm
