// The HUD: the numbers and the experience bar follow the stats events, the loading screen
// covers the game until the game-loaded event and then fades and lets the pointer through,
// and the storage overlays show on request.
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventsManager.hpp"
#include "game/progression/UIManager.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"

namespace farm {
namespace {

using engine::testing::AddElement;

// Two canvases stand in one scene: a plain one with a button, and the HUD's above it. A test calls
// Start to put the player's numbers into the stats and run the first frame. It then acts through
// the stats, the events or the HUD itself and reads the result back from the HUD's texts, bar and
// loading screen.
class UIManagerTest : public FarmSceneFixture {
 protected:
  static constexpr float kSixtieth = 1.0f / 60.0f;

  // Built after the fixture has put the bus back, so the HUD's subscriptions stay.
  void SetUp() override {
    FarmSceneFixture::SetUp();
    // The plot's interface, with a button where the loading screen lies over it.
    engine::SceneObject& game_canvas = scene.CreateObject("Canvas");
    game_canvas.AddComponent<engine::Canvas>();
    // The button runs from (100, 100) to (204, 204), so the point (150, 150) used by TopAtButton
    // lies inside it.
    behind =
        &AddElement(game_canvas, "ShopB", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {104, 104}).object();
    behind->AddComponent<engine::Image>();
    behind->AddComponent<engine::Button>();

    engine::SceneObject& hud_canvas = scene.CreateObject("HudCanvas");
    // The higher sorting order puts the HUD in front of the plot's canvas, so a loading screen
    // that catches input is hit before the button.
    hud_canvas.AddComponent<engine::Canvas>().sortingOrder = 100;
    auto text = [&](const char* name) {
      engine::SceneObject& o =
          AddElement(hud_canvas, name, {0, 0}, {0, 0}, {0, 0}, {}, {50, 20}).object();
      return engine::Ref<engine::Text>(o.AddComponent<engine::Text>());
    };
    engine::SceneObject& bar =
        AddElement(hud_canvas, "ExpS", {0, 0}, {0, 0}, {0, 0}, {}, {200, 20}).object();
    // Anchored from corner to corner with no extra size, the screen fills its canvas and so lies
    // over the button.
    engine::SceneObject& screen =
        AddElement(hud_canvas, "LoadScreen", {0, 0}, {1, 1}, {0, 0}, {}, {0, 0}).object();
    screen.AddComponent<engine::Image>();
    // The screen starts hidden and see-through, so the first frame has to put it up.
    screen.SetActive(false);
    engine::FadeGroup& fade = screen.AddComponent<engine::FadeGroup>();
    fade.opacity = 0.3f;
    engine::SceneObject& ncw = scene.CreateObject("NCW", &hud_canvas);
    engine::SceneObject& error = scene.CreateObject("ErrorG", &hud_canvas);
    ncw.SetActive(false);
    error.SetActive(false);

    stats = &scene.CreateObject("Stats").AddComponent<PlayerStats>();
    hud = &scene.CreateObject("Hud").AddComponent<UIManager>();
    // The references are filled in only after the component has been added, but before Start runs
    // the first frame, whose stats events already write to them.
    hud->LevelT = text("LevelT");
    hud->ExpT = text("ExpT");
    hud->AllExpT = text("AllExpT");
    hud->MoneyT = text("MoneyT");
    hud->CrystalsT = text("CrystalsT");
    hud->ExpS = engine::Ref<engine::Slider>(bar.AddComponent<engine::Slider>());
    hud->LoadScreen = engine::Ref<engine::FadeGroup>(fade);
    hud->NCW = engine::Ref<engine::SceneObject>(ncw);
    hud->ErrorG = engine::Ref<engine::SceneObject>(error);
  }

  // Plain field writes announce nothing; it is the frame at the end that brings the numbers to the
  // display. That frame can also change them: a player whose experience already meets the level's
  // need goes up at once.
  void Start(std::int32_t level, std::int32_t exp, std::int32_t money, std::int32_t crystals) {
    stats->Level = level;
    stats->Exp = exp;
    stats->Money = money;
    stats->Crystals = crystals;
    scene.RunFrame(kSixtieth);
  }

  const std::string& Shown(const engine::Ref<engine::Text>& t) const { return t->text; }
  engine::FadeGroup& screen() const { return *hud->LoadScreen; }
  // The object a press at the shop button's place reaches first.
  engine::SceneObject* TopAtButton() const {
    // The first hit is the topmost one. A null result means that nothing at that point takes the
    // pointer.
    const auto hits = engine::EventSystem().RaycastAll(scene, {150, 150});
    return hits.empty() ? nullptr : hits.front().object;
  }

  engine::SceneObject* behind = nullptr;
  PlayerStats* stats = nullptr;
  UIManager* hud = nullptr;
};

TEST_F(UIManagerTest, TheFirstFramesLevelUpAlreadyReachesTheDisplay) {
  // Subscribed in its creation hook, the HUD hears the stats' first-frame check.
  Start(0, 0, 0, 0);
  // At level 0 the need is 0 experience, so the first frame raises the player to level 1 and pays
  // 300 money and 1 crystal. The next level then needs 100.
  EXPECT_EQ(UIManager::ui.get(), hud);
  EXPECT_EQ(Shown(hud->LevelT), "1");
  EXPECT_EQ(Shown(hud->MoneyT), "300");
  EXPECT_EQ(Shown(hud->CrystalsT), "1");
  EXPECT_EQ(Shown(hud->ExpT), "0/100");
}

TEST_F(UIManagerTest, ALevelUpLeavesTheBarEmptyWithTheNewMaximum) {
  Start(2, 150, 40, 3);
  stats->AddExp(30);
  EXPECT_EQ(Shown(hud->ExpT), "180/200");

  // 180 + 70 = 250 passes the 200 needed at level 2. The 50 left over is not carried on, so level
  // 3 starts at 0 of 300. The reward is 900 money (40 + 900 = 940) and 3 crystals (3 + 3 = 6).
  stats->AddExp(70);
  EXPECT_EQ(Shown(hud->LevelT), "3");
  EXPECT_EQ(Shown(hud->ExpT), "0/300");
  EXPECT_EQ(Shown(hud->AllExpT), "0");
  EXPECT_EQ(Shown(hud->MoneyT), "940");
  EXPECT_EQ(Shown(hud->CrystalsT), "6");
  EXPECT_FLOAT_EQ(hud->ExpS->value(), 0);
  EXPECT_FLOAT_EQ(hud->ExpS->maxValue(), 300);
}

TEST_F(UIManagerTest, ALoadLeavesTheBarAtTheLoadedExperience) {
  Start(1, 0, 500, 10);
  // The arguments are money, crystals, experience and level, in that order. 250 is below the 400
  // needed at level 4, so no level-up follows and the loaded money and crystals show without a
  // reward.
  stats->Load(1500, 12, 250, 4);
  EXPECT_EQ(Shown(hud->LevelT), "4");
  EXPECT_EQ(Shown(hud->ExpT), "250/400");
  EXPECT_EQ(Shown(hud->AllExpT), "250");
  EXPECT_EQ(Shown(hud->MoneyT), "1500");
  EXPECT_EQ(Shown(hud->CrystalsT), "12");
  // 250 is more than level 1's maximum of 100, so this also shows that the bar's range has grown
  // to the new level's.
  EXPECT_FLOAT_EQ(hud->ExpS->value(), 250);
  EXPECT_FLOAT_EQ(hud->ExpS->maxValue(), 400);
}

TEST_F(UIManagerTest, WithoutTheGameLoadedEventTheScreenStaysAndCatchesThePointer) {
  Start(1, 0, 500, 10);
  EXPECT_TRUE(screen().object().activeInHierarchy());
  // 600 frames are ten seconds, far beyond the half-second wait, so time alone must not start the
  // fade.
  for (int i = 0; i < 600; ++i) scene.RunFrame(kSixtieth);
  EXPECT_FLOAT_EQ(screen().opacity, 1.0f);
  EXPECT_TRUE(screen().catchesInput);
  EXPECT_EQ(TopAtButton(), &screen().object());
}

TEST_F(UIManagerTest, TheScreenWaitsHalfASecondThenFadesAndLetsThePointerThrough) {
  Start(1, 0, 500, 10);
  EventsManager::GameLoaded();
  // 29 frames make about 0.483 seconds, just short of the wait.
  for (int i = 0; i < 29; ++i) scene.RunFrame(kSixtieth);
  EXPECT_FLOAT_EQ(screen().opacity, 1.0f) << "still in the half-second wait";

  // Each frame keeps five sixths; gone in about 38 frames.
  float previous = screen().opacity;
  int frames = 0;
  // The limit of 100 frames turns a screen that never lets go into a failed check instead of an
  // endless loop.
  while (screen().catchesInput && frames < 100) {
    scene.RunFrame(kSixtieth);
    ++frames;
    // Frames that leave the opacity alone, such as the last ones of the wait, are counted but not
    // compared. A fading frame loses 10 × 1/60, or one sixth, of what is left, and 38 of them
    // bring 1 below 0.001.
    if (screen().opacity < previous) {
      EXPECT_NEAR(screen().opacity, previous * 5.0f / 6.0f, 1e-4f);
      previous = screen().opacity;
    }
  }
  EXPECT_GE(frames, 36);
  EXPECT_LE(frames, 42);
  EXPECT_LE(screen().opacity, 0.001f);
  EXPECT_TRUE(screen().object().activeInHierarchy()) << "the screen stays in place";
  EXPECT_EQ(TopAtButton(), behind);
}

TEST_F(UIManagerTest, AFrameLongerThanATenthOfASecondEndsTheFadeInOneStep) {
  Start(1, 0, 500, 10);
  EventsManager::GameLoaded();
  // 31 frames are about 0.517 seconds, so the fade has made only a step or two: 0.83 or 0.69, both
  // inside the bounds asserted next.
  for (int i = 0; i < 31; ++i) scene.RunFrame(kSixtieth);
  ASSERT_LT(screen().opacity, 1.0f);
  ASSERT_GT(screen().opacity, 0.5f);
  // At a rate of 10 per second, 0.25 seconds would take away 2.5 times what is left. The step is
  // held to the whole, so the opacity lands on 0 and not below it.
  scene.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(screen().opacity, 0.0f);
  // One more frame runs before the pointer check, so the test does not ask for the opacity and the
  // pointer to change in the same frame.
  scene.RunFrame(kSixtieth);
  EXPECT_FALSE(screen().catchesInput);
}

TEST_F(UIManagerTest, OverlaysShowAndHideOnRequest) {
  Start(1, 0, 500, 10);
  EXPECT_FALSE(hud->NCW->activeInHierarchy());
  hud->NotConnectedWarn(true);
  EXPECT_TRUE(hud->NCW->activeInHierarchy());
  hud->NotConnectedWarn(false);
  EXPECT_FALSE(hud->NCW->activeInHierarchy());
  // The overlays are switched separately: showing ErrorG must not bring NCW back.
  hud->Error(true);
  EXPECT_TRUE(hud->ErrorG->activeInHierarchy());
  EXPECT_FALSE(hud->NCW->activeInHierarchy());
}

}  // namespace
}  // namespace farm
