// The game's sounds: which moment of play sounds like what, what stays silent while a saved game
// is rebuilt, the tap before a button's own action, the player's sound and music choices kept
// across restarts, the harvester setting off, and every sound named among the shipped
// resources.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Catalogue.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/audio/SoundPlayer.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "game/actions/CirclePanel.hpp"
#include "game/actions/MachineSound.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Animal.hpp"
#include "game/farm/Plant.hpp"
#include "game/progression/RewardFeedback.hpp"
#include "game/shop/NoMoneyWindow.hpp"
#include "game/ui/GameSounds.hpp"
#include "tests/engine/platform/TempDirectory.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"
#include "tests/game/support/ShippedCatalogue.hpp"

namespace farm {
namespace {

using Names = std::vector<std::string>;

// Each test starts one game in the fixture's scene, and the restart test starts more of them. The
// tests then compare the log of played names with what a moment should have sounded like.
class GameSoundsTest : public FarmSceneFixture {
 protected:
  // The base fixture is set up first. Start is kept separate so that a test can also bring up a
  // second game in another scene.
  void SetUp() override {
    FarmSceneFixture::SetUp();
    Start(scene);
  }
  // The services and the sounds' component of a game in `where`.
  GameSounds& Start(engine::Scene& where) {
    where.AddService(std::make_unique<engine::Pointer>());
    where.AddService(std::make_unique<engine::EventSystem>());
    where.AddService(std::make_unique<engine::Preferences>(prefs_dir.Path()));
    // The player gets its catalogue before the sounds' component exists and before the first
    // frame, so no name can be asked for ahead of it.
    auto& player = where.AddService(std::make_unique<engine::SoundPlayer>());
    player.SetCatalogue(&catalogue);
    // Each call points the member at the newest game's component, so a test with several scenes
    // works through the returned reference.
    sounds = &where.CreateObject("Sounds").AddComponent<GameSounds>();
    where.RunFrame(kFrame);
    return *sounds;
  }
  // Returns a copy of the log, oldest first, so a list taken before an action does not grow when
  // the action plays something.
  static Names Played(const engine::Scene& where) {
    const auto& played = where.Service<engine::SoundPlayer>()->played();
    return {played.begin(), played.end()};
  }
  // Builds a template of the kind, keeps it in templates_ and returns the component of a copy
  // placed in the scene. The reference therefore belongs to the scene's object, not to the
  // template.
  template <class Kind>
  Kind& Make(const char* name) {
    templates_.push_back(MakeKindTemplate<Kind>(name));
    return *scene.Copy(*templates_.back(), nullptr).template GetComponent<Kind>();
  }

  GameSoundsTest() {
    // The constructor runs before SetUp, so the catalogue is already full when Start hands it to
    // the player. Each name gets a file of the same name: "tap" becomes "tap.ogg".
    for (const char* name :
         {"tap", "window_open", "window_close", "buy", "place", "cancel", "harvest", "collect",
          "coins", "level_up", "refused", "machine", "farm_music"}) {
      catalogue.Add(std::make_unique<engine::Sound>(name, std::string(name) + ".ogg"));
    }
  }

  engine::Catalogue catalogue;
  // One folder serves every game of a test, which is what makes a second Start a restart with the
  // earlier choices.
  engine::TempDirectory prefs_dir;
  GameSounds* sounds = nullptr;
  std::vector<std::unique_ptr<engine::SceneObject>> templates_;
};

TEST_F(GameSoundsTest, EachMomentOfPlayHasItsSound) {
  // Moments of play are silent until the game has loaded, so this must come before the cases.
  EventsManager::GameLoaded();
  Plant& wheat = Make<Plant>("Wheat");
  Animal& hen = Make<Animal>("Chicken");
  NoMoneyWindow& dialog = scene.CreateObject("NoMoney").AddComponent<NoMoneyWindow>();
  CirclePanel& ring = scene.CreateObject("Ring").AddComponent<CirclePanel>();
  RunFrames(1);
  const struct {
    const char* moment;
    std::function<void()> happen;
    // Only the names this moment adds, in the order they play; an empty list means silence.
    Names heard;
  } cases[] = {
      {"bought to place", [&] { EventsManager::OnSuccesBuy(&wheat); }, {"buy"}},
      {"bought into the inventory",
       [&] { EventsManager::OnToInventory(&wheat, nullptr); },
       {"buy"}},
      {"placement confirmed", [] { EventsManager::OnConfirmBuild(); }, {"place"}},
      {"placement cancelled", [] { EventsManager::OnCancelBuild(10, false); }, {"cancel"}},
      {"crop harvested", [&] { EventsManager::OnCollected(&wheat); }, {"harvest"}},
      {"animal collected", [&] { EventsManager::OnCollected(&hen); }, {"collect"}},
      // ... and its dialog opens.
      {"purchase refused",
       [&] { EventsManager::OnUnsuccesBuy(&wheat); },
       {"refused", "window_open"}},
      {"a dialog closes and opens again",
       [&] {
         // This relies on the refused purchase just before it, which left the dialog open. Moved
         // ahead of that case, there would be no open dialog to close.
         dialog.Close();
         dialog.Open();
       },
       {"window_close", "window_open"}},
      {"the ring over an object is no window", [&] { EventsManager::OpenWindow(&ring); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moment);
    // The log is never cleared between cases, so its length marks where this one begins. With one
    // "buy" logged, before is 1, and a second purchase leaves {"buy"} from index 1 on.
    const std::size_t before = Played(scene).size();
    c.happen();
    const Names now = Played(scene);
    EXPECT_EQ(Names(now.begin() + static_cast<std::ptrdiff_t>(before), now.end()), c.heard);
  }
}

TEST_F(GameSoundsTest, ALevelUpSoundsButTheLevelsOfASavedGameDoNot) {
  auto& stats = scene.CreateObject("Stats").AddComponent<PlayerStats>();
  stats.Level = 1;
  RunFrames(1);
  // The rebuild: the saved numbers and objects, before the game has loaded.
  Plant& wheat = Make<Plant>("Wheat");
  // Loading, placing and harvesting all happen before GameLoaded here. The last two would give
  // "place" and "harvest" once it has been raised.
  stats.Load(100, 5, 0, 4);
  EventsManager::OnConfirmBuild();
  EventsManager::OnCollected(&wheat);
  EXPECT_TRUE(Played(scene).empty());
  EventsManager::GameLoaded();
  stats.AddExp(400);
  // The whole log is compared, so this also shows that GameLoaded did not play the held-back
  // sounds late.
  EXPECT_EQ(Played(scene), (Names{"level_up"}));
}

TEST_F(GameSoundsTest, AButtonClickTapsBeforeItsOwnActionAndAGreyedOneRefuses) {
  engine::SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& button =
      engine::testing::AddElement(canvas, "B", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {80, 80})
          .object();
  button.AddComponent<engine::Image>();
  Names heard_by_action;
  // The action records the log while it runs. Finding "tap" there proves the order, which a check
  // after the click could not.
  button.AddComponent<engine::Button>().AddClick([&] { heard_by_action = Played(scene); });
  auto* pointer = scene.Service<engine::Pointer>();
  // A click takes two frames, one that sees the press and one that sees the release. The point is
  // the button's middle: offset 100 plus half of 80 is 140.
  pointer->Update(true, {140, 140});
  RunFrames(1);
  pointer->Update(false, {140, 140});
  RunFrames(1);
  EXPECT_EQ(heard_by_action, (Names{"tap"}));
  // A greyed button makes no click and no tap: it refuses.
  button.GetComponent<engine::Button>()->interactable = false;
  // Without this the list from the first click would remain and look as if the greyed button had
  // acted.
  heard_by_action.clear();
  pointer->Update(true, {140, 140});
  RunFrames(1);
  pointer->Update(false, {140, 140});
  RunFrames(1);
  EXPECT_EQ(Played(scene), (Names{"tap", "refused"}));
  EXPECT_TRUE(heard_by_action.empty());
}

TEST_F(GameSoundsTest, TheMusicPlaysFromTheStartAndThePlayersChoicesSurviveARestart) {
  const engine::SoundPlayer& player = *scene.Service<engine::SoundPlayer>();
  // The track is set by Start alone; no GameLoaded has been raised in this test.
  EXPECT_EQ(player.track(), "farm_music");
  EXPECT_TRUE(player.soundOn());
  EXPECT_TRUE(player.musicOn());
  sounds->SetSoundOn(false);
  sounds->SetMusicOn(false);
  EXPECT_FALSE(player.soundOn());
  EXPECT_FALSE(player.musicOn());
  EventsManager::OnConfirmBuild();
  EXPECT_TRUE(Played(scene).empty());

  // The first restart finds both choices off and then turns the music on. The second must find the
  // music on and the sound still off, so each choice is kept by itself.
  for (const bool music : {false, true}) {
    SCOPED_TRACE(music ? "music back on" : "both off");
    // The events are static and shared by all scenes, so they are reset before another game
    // starts.
    EventsManager::ResetForTests();
    // Declared before the scene, which holds a pointer to it, so that it is destroyed after the
    // scene.
    engine::SimulatedClock clock;
    engine::Scene restarted;
    restarted.SetClock(&clock);
    GameSounds& again = Start(restarted);
    EXPECT_FALSE(again.soundOn());
    EXPECT_EQ(again.musicOn(), music);
    again.SetMusicOn(true);
  }
}

TEST_F(GameSoundsTest, TheHarvesterSoundsEachTimeItSetsOff) {
  engine::SceneObject& harvester = scene.CreateObject("Harvester");
  harvester.AddComponent<MachineSound>();
  RunFrames(2);
  // Moves the machine by the same step before each frame, so a zero step means it stands still for
  // that many frames.
  const auto drive = [&](int frames, engine::Vec3 step) {
    for (int i = 0; i < frames; ++i) {
      harvester.transform().SetPosition(harvester.transform().position() + step);
      RunFrames(1);
    }
  };
  drive(5, {0.1f, 0, 0});
  drive(3, {});
  drive(4, {0, -0.1f, 0});
  // Nine moving frames give two sounds, one for each run of 5 and 4. The three still frames
  // between them make the second run a new start.
  EXPECT_EQ(Played(scene), (Names{"machine", "machine"}));
}

using ShippedSoundsTest = ShippedCatalogueTest;

// Three of the names are fields, not constants, so they are read from default-made components. A
// scene that sets another name is not covered here.
TEST_F(ShippedSoundsTest, EverySoundTheGamePlaysIsAmongTheResources) {
  for (const std::string& name :
       {std::string(GameSounds::kTap), std::string(GameSounds::kWindowOpen),
        std::string(GameSounds::kWindowClose), std::string(GameSounds::kBuy),
        std::string(GameSounds::kPlace), std::string(GameSounds::kCancel),
        std::string(GameSounds::kHarvest), std::string(GameSounds::kCollect),
        std::string(GameSounds::kRefused), std::string(GameSounds::kLevelUp), GameSounds().music,
        MachineSound().sound, RewardFeedback().landingSound}) {
    // A missing sound does not stop the loop, so one run names all that are missing.
    EXPECT_NE(catalogue.Find<engine::Sound>(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace farm
