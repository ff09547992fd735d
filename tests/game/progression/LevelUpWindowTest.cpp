// The level-up window: a level the player earns opens it with the level, what it paid and the
// shop entries that open at it; one tap anywhere closes it; the level of a saved game (or the
// scene's first level check) opens nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Catalogue.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/progression/LevelUpWindow.hpp"
#include "tests/game/support/EventRecorder.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"
#include "tests/game/support/HudScene.hpp"

namespace farm {
namespace {

using engine::testing::AddElement;
using ::testing::ElementsAre;

// Wires a pointer, event system, catalogue, HUD and window into one scene. Experience added
// through the HUD's stats raises the level, the window answers by filling its texts and the
// Unlocked row, and Tap closes it through the panel's button. The stats begin at level 1 and a
// level costs 100 times its number, so gains of 100, 200 and 300 climb to levels 2, 3 and 4. A
// test that expects the window must raise GameLoaded first, because a level announced before it
// opens nothing.
class LevelUpWindowTest : public FarmSceneFixture {
 protected:
  void SetUp() override {
    FarmSceneFixture::SetUp();
    pointer = &scene.AddService(std::make_unique<engine::Pointer>());
    scene.AddService(std::make_unique<engine::EventSystem>());
    auto& catalogue = scene.AddService(std::make_unique<engine::Catalogue>());
    // The levels are spread so that level 2 unlocks three entries, level 3 one and level 4 none,
    // which gives the tests a full row, a single entry and an empty row.
    for (const auto& [name, level] : std::vector<std::pair<const char*, int>>{
             {"Грядка", 1}, {"Морковь", 2}, {"Подсолнух", 3}, {"Мельница", 2}, {"Курятник", 2}}) {
      auto record = std::make_unique<BuildableObject>();
      record->Name = name;
      record->MinLevel = level;
      record->SetName(std::string(name) + "Entry");
      catalogue.Add(std::move(record));
    }
    hud = std::make_unique<HudScene>(scene, HudScene::Numbers{1, 0, 100, 5});

    entry_template = MakeTemplate("UnlockedEntry");
    entry_template->AddComponent<engine::RectTransform>();
    entry_template->CreateChild("Picture").AddComponent<engine::Image>();
    entry_template->CreateChild("Name").AddComponent<engine::Text>();

    engine::SceneObject& canvas = scene.CreateObject("LevelUpCanvas");
    canvas.AddComponent<engine::Canvas>().sortingOrder = 50;
    // Anchored to opposite corners with no size of its own, the panel stretches over the whole
    // canvas, so its button can take a tap at any point. The image is fully transparent and hides
    // nothing.
    engine::SceneObject& panel =
        AddElement(canvas, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}).object();
    panel.AddComponent<engine::Image>().color = {0, 0, 0, 0};
    auto& close = panel.AddComponent<engine::Button>();
    auto text = [&](const char* name) {
      return engine::Ref<engine::Text>(
          AddElement(panel, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 40})
              .object()
              .AddComponent<engine::Text>());
    };
    window = &canvas.AddComponent<LevelUpWindow>();
    window->CloseB = engine::Ref<engine::Button>(close);
    window->LevelT = text("LevelT");
    window->MoneyT = text("MoneyT");
    window->CrystalsT = text("CrystalsT");
    window->UnlockedCaption =
        engine::Ref<engine::SceneObject>(scene.CreateObject("Caption", &panel));
    window->Unlocked = engine::Ref<engine::SceneObject>(
        AddElement(panel, "Unlocked", {0, 0}, {1, 0}, {0.5f, 0}, {0, 400}, {0, 120}).object());
    window->entryTemplate = engine::Ref<engine::SceneObject>(*entry_template);
    // The references are all set before this frame, so the window's first frame already finds
    // them.
    RunFrames(1);
  }
  std::vector<std::string> EntryNames() const {
    std::vector<std::string> names;
    // An entry being replaced stays among the children until its frame ends, so those marked for
    // destruction are skipped.
    for (const auto& child : window->Unlocked->children()) {
      if (!child->PendingDestroy())
        names.push_back(child->Find("Name")->GetComponent<engine::Text>()->text);
    }
    return names;
  }
  // Press and release each get a frame of their own; without the frame between them the event
  // system would see no press.
  void Tap(engine::Vec2 at) {
    pointer->Update(true, at);
    RunFrames(1);
    pointer->Update(false, at);
    RunFrames(1);
  }

  engine::Pointer* pointer = nullptr;
  std::unique_ptr<HudScene> hud;
  // The fixture owns the template and the window holds only a reference to it, so it has to live
  // as long as the window may open.
  std::unique_ptr<engine::SceneObject> entry_template;
  LevelUpWindow* window = nullptr;
};

TEST_F(LevelUpWindowTest, AnEarnedLevelShowsItsRewardAndWhatItUnlocks) {
  EventsManager::GameLoaded();
  EventRecorder opened(EventsManager::OpenWindowHandler);
  // Exactly the 100 points level 1 asks for. Level 2 pays 300 x 2 = 600 money and 2 crystals,
  // which are the amounts shown below.
  hud->stats->AddExp(100);
  ASSERT_EQ(hud->stats->Level, 2);
  EXPECT_TRUE(window->Opened());
  EXPECT_THAT(opened.Values<0>(), ElementsAre(static_cast<Window*>(window)));
  EXPECT_EQ(window->LevelT->text, "2");
  EXPECT_EQ(window->MoneyT->text, "+600");
  EXPECT_EQ(window->CrystalsT->text, "+2");
  // The entries of level 2, in the catalogue's order; none of level 1 or 3.
  EXPECT_EQ(window->unlockedNames(), (std::vector<std::string>{"Морковь", "Мельница", "Курятник"}));
  EXPECT_EQ(EntryNames(), window->unlockedNames());
  EXPECT_TRUE(window->UnlockedCaption->activeSelf());
  // Side by side, about the row's middle.
  const auto x = [&](std::size_t i) {
    // Indexing the children directly works because this is the row's first filling: no leaving
    // entries stand before the new ones.
    return window->Unlocked->children()[i]
        ->GetComponent<engine::RectTransform>()
        ->anchoredPosition.x;
  };
  EXPECT_FLOAT_EQ(x(0), -window->entrySpacing);
  EXPECT_FLOAT_EQ(x(1), 0);
  EXPECT_FLOAT_EQ(x(2), window->entrySpacing);
}

TEST_F(LevelUpWindowTest, OneTapAnywhereClosesIt) {
  EventsManager::GameLoaded();
  hud->stats->AddExp(100);
  ASSERT_TRUE(window->Opened());
  EventRecorder closed(EventsManager::CloseWindowHandler);
  // Near the edge of the screen, far from the texts around the middle.
  Tap({20, 700});
  EXPECT_FALSE(window->Opened());
  EXPECT_EQ(closed.count(), 1u);
}

TEST_F(LevelUpWindowTest, AnotherLevelShowsOnlyItsOwnEntriesAndALevelWithNoneHidesTheCaption) {
  EventsManager::GameLoaded();
  hud->stats->AddExp(100);
  // The window is still open from level 2, so this level has to replace what it shows. It pays 300
  // x 3 = 900.
  hud->stats->AddExp(200);
  RunFrames(1);  // the earlier entries leave at the end of the frame
  EXPECT_EQ(window->shown().level, 3);
  EXPECT_EQ(window->shown().money, 900);
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Подсолнух"}));
  hud->stats->AddExp(300);
  RunFrames(1);
  EXPECT_EQ(window->shown().level, 4);
  EXPECT_TRUE(EntryNames().empty());
  EXPECT_FALSE(window->UnlockedCaption->activeSelf());
}

TEST_F(LevelUpWindowTest, TheLevelOfASavedGameOpensNothing) {
  // The rebuild announces the saved numbers before the game has loaded.
  hud->stats->Load(2000, 40, 10, 5);
  EXPECT_FALSE(window->Opened());
  EventsManager::GameLoaded();
  // Loaded again (another download) at the same or a lower level: no level-up either.
  hud->stats->Load(2000, 40, 10, 5);
  hud->stats->Load(2000, 40, 10, 3);
  EXPECT_FALSE(window->Opened());
  // The last load left 10 experience at level 3, so 310 passes the 300 needed.
  hud->stats->AddExp(300);
  EXPECT_TRUE(window->Opened()) << "from level 3 to 4";
  EXPECT_EQ(window->shown().level, 4);
}

}  // namespace
}  // namespace farm
