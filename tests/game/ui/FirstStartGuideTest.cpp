// The first-start guide as a component: a game that loads a save shows none, each of the game's
// events moves it on, the arrow points at the most specific control that shows, a window off its
// road hides it, and "Пропустить" ends it for good (also for the starts after).
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Preferences.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"
#include "game/shop/NoMoneyWindow.hpp"
#include "game/shop/SubSectionButton.hpp"
#include "game/tasks/TasksWindow.hpp"
#include "game/ui/FirstStartGuide.hpp"
#include "tests/engine/platform/TempDirectory.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"

namespace farm {
namespace {

using engine::testing::AddElement;

class FirstStartGuideTest : public FarmSceneFixture {
 protected:
  // A start of the game in a scene of its own, on the one preferences folder.
  struct Start {
    explicit Start(const engine::TempDirectory& prefs) {
      scene.SetClock(&clock);
      scene.AddService(std::make_unique<engine::Preferences>(prefs.Path()));
      engine::SceneObject& ui = scene.CreateObject("GuideCanvas");
      ui.AddComponent<engine::Canvas>().SetScreenSize({1280, 720});
      shop = &AddElement(ui, "ShopB", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100}).object();
      beds = &AddElement(ui, "SubBeds", {0, 0}, {0, 0}, {0, 0}, {300, 300}, {200, 60}).object();
      beds->SetActive(false);
      beds->AddComponent<SubSectionButton>();
      guide = &ui.AddComponent<FirstStartGuide>();
      engine::SceneObject& box = scene.CreateObject("GuideBox", &ui);
      guide->Box = box;
      guide->GuideT = box.AddComponent<engine::Text>();
      guide->SkipB = scene.CreateObject("SkipB", &box).AddComponent<engine::Button>();
      guide->Arrow = AddElement(ui, "GuideArrow", {0, 0}, {0, 0}, {0.5f, 1}, {0, 0}, {56, 72});
      scene.RunFrame(kFrame);
    }
    bool BoxShown() const { return guide->Box->activeSelf(); }
    const engine::Preferences& Prefs() const { return *scene.Service<engine::Preferences>(); }

    engine::SimulatedClock clock;
    engine::Scene scene;
    engine::SceneObject* shop = nullptr;
    engine::SceneObject* beds = nullptr;
    FirstStartGuide* guide = nullptr;
  };

  engine::TempDirectory prefs_dir;
};

TEST_F(FirstStartGuideTest, AGameThatLoadsASaveShowsNone) {
  Start game(prefs_dir);
  EventsManager::GameLoaded();
  EXPECT_EQ(game.guide->steps().current(), std::nullopt);
  EXPECT_FALSE(game.BoxShown());
  EXPECT_FALSE(game.guide->enabled()) << "nothing to show costs a frame nothing";
}

TEST_F(FirstStartGuideTest, EachActionMovesItOnAndTheArrowFollowsTheControls) {
  Start game(prefs_dir);
  game.guide->Begin();
  EXPECT_EQ(game.guide->steps().current(), GuideStep::Shop);
  EXPECT_TRUE(game.BoxShown());
  EXPECT_EQ(game.guide->pointsAt(), "ShopB");
  const engine::ScreenRect shop = game.shop->GetComponent<engine::RectTransform>()->rect();
  const engine::Vec3 tip = game.guide->Arrow->transform().position();
  EXPECT_FLOAT_EQ(tip.x, shop.x + shop.w / 2);
  EXPECT_FLOAT_EQ(tip.y, shop.y) << "the arrow's tip on the top of the button";

  EventsManager::OnOpenShop();
  EXPECT_EQ(game.guide->steps().current(), GuideStep::Beds);
  // The beds' sub-section shows as the shop opens: the arrow goes to it.
  game.beds->SetActive(true);
  game.scene.RunFrame(kFrame);
  EXPECT_EQ(game.guide->pointsAt(), "SubBeds");
  // Another sub-section is not the beds'.
  engine::SceneObject& crops = game.scene.CreateObject("SubCrops");
  EventsManager::OnSubSectionButtonClick(&crops.AddComponent<SubSectionButton>());
  EXPECT_EQ(game.guide->steps().current(), GuideStep::Beds);
  EventsManager::OnSubSectionButtonClick(game.beds->GetComponent<SubSectionButton>());
  EXPECT_EQ(game.guide->steps().current(), GuideStep::Bed);

  // Putting down a crop before any bed is the wheat's step: the guide moves past it.
  Plant& wheat = game.scene.CreateObject("Wheat").AddComponent<Plant>();
  EventsManager::OnBuilded(&wheat);
  EXPECT_EQ(game.guide->steps().current(), GuideStep::Wait);
  // An earlier step's action changes nothing now.
  PlantBase& bed = game.scene.CreateObject("Bed").AddComponent<PlantBase>();
  EventsManager::OnBuilded(&bed);
  EXPECT_EQ(game.guide->steps().current(), GuideStep::Wait);
  EventsManager::OnCollected(&wheat);
  EXPECT_EQ(game.guide->steps().current(), GuideStep::Tasks);
  EXPECT_FALSE(game.Prefs().HasKey(FirstStartGuide::kDoneKey)) << "not done yet";
}

TEST_F(FirstStartGuideTest, AWindowOffItsRoadHidesItButItStillFollowsThePlayer) {
  Start game(prefs_dir);
  game.guide->Begin();
  NoMoneyWindow& dialog = game.scene.CreateObject("Dialog").AddComponent<NoMoneyWindow>();
  TasksWindow& tasks = game.scene.CreateObject("Tasks").AddComponent<TasksWindow>();
  // The tasks opened before their step end nothing.
  tasks.Open();
  EXPECT_EQ(game.guide->steps().current(), GuideStep::Shop);
  EXPECT_FALSE(game.BoxShown());
  tasks.Close();
  EXPECT_TRUE(game.BoxShown());
  dialog.Open();
  EXPECT_FALSE(game.BoxShown());
  EXPECT_FALSE(game.guide->Arrow->object().activeSelf());
  EventsManager::OnOpenShop();
  EXPECT_EQ(game.guide->steps().current(), GuideStep::Beds);
  EXPECT_FALSE(game.BoxShown());
  dialog.Close();
  EXPECT_TRUE(game.BoxShown());
  EXPECT_EQ(game.guide->pointsAt(), "ShopB");
}

TEST_F(FirstStartGuideTest, SkipEndsItForThisStartAndEveryOneAfter) {
  {
    Start game(prefs_dir);
    game.guide->Begin();
    ASSERT_TRUE(game.BoxShown());
    game.guide->SkipB->Click();
    EXPECT_EQ(game.guide->steps().current(), std::nullopt);
    EXPECT_TRUE(game.guide->steps().finished());
    EXPECT_FALSE(game.BoxShown());
    EXPECT_FALSE(game.guide->Arrow->object().activeSelf());
    EXPECT_FALSE(game.guide->enabled());
    EXPECT_EQ(game.Prefs().GetInt(FirstStartGuide::kDoneKey, 0), 1);
  }
  ResetShared();
  Start again(prefs_dir);
  again.guide->Begin();
  EXPECT_EQ(again.guide->steps().current(), std::nullopt);
  EXPECT_TRUE(again.guide->steps().finished());
  EXPECT_FALSE(again.BoxShown());
}

}  // namespace
}  // namespace farm
