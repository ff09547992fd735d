// The settings window: the gear opens it; sound and music switch on and off there, say so on
// their buttons and are kept for the next start; the zoom button puts the whole plot back in
// view; the gear is not live while another window stands over the farm.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/SoundPlayer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/ui/Image.hpp"
#include "game/shop/NoMoneyWindow.hpp"
#include "game/ui/CommonAnimator.hpp"
#include "game/ui/SettingsWindow.hpp"
#include "tests/engine/platform/TempDirectory.hpp"
#include "tests/game/support/EventRecorder.hpp"
#include "tests/game/support/PlotScene.hpp"

namespace farm {
namespace {

// The plot's outline, 20 wide and 10 high around (0, 4.5), with its corners on the two axes of
// that centre.
const std::vector<engine::Vec2> kDiamond = {{0, -0.5f}, {10, 4.5f}, {0, 9.5f}, {-10, 4.5f}};

// A whole plot scene with the settings window wired by hand. The preferences folder lies outside
// the scene, so a test can drop the game and build it again as a restart.
class SettingsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Everything is created inside the scene's builder, and each pointer member is set anew, so
    // calling SetUp again leaves none of them on the old game.
    plot = std::make_unique<PlotScene>([this](PlotScene& p) {
      engine::Scene& scene = p.scene;
      scene.AddService(std::make_unique<engine::Preferences>(prefs_dir.Path()));
      scene.AddService(std::make_unique<engine::SoundPlayer>());
      engine::SceneObject& terrain = scene.CreateObject("Terrain");
      auto& outline = terrain.AddComponent<engine::Collider>();
      outline.shape = engine::Collider::Shape::Polygon;
      outline.points = kDiamond;
      p.controller->plot = &outline;
      sounds = &scene.CreateObject("Sounds").AddComponent<GameSounds>();
      engine::SceneObject& ui = scene.CreateObject("SettingsCanvas");
      // The image sits on the same object as the button, which is where Face looks for the colour.
      const auto button = [&](const char* name) -> engine::Button& {
        engine::SceneObject& b = scene.CreateObject(name, &ui);
        b.AddComponent<engine::Image>();
        return b.AddComponent<engine::Button>();
      };
      const auto text = [&](const char* name) -> engine::Text& {
        return scene.CreateObject(name, &ui).AddComponent<engine::Text>();
      };
      window = &ui.AddComponent<SettingsWindow>();
      window->OpenB = button("SettingsB");
      window->CloseB = button("CloseB");
      window->SoundB = button("SoundB");
      window->SoundT = text("SoundT");
      window->MusicB = button("MusicB");
      window->MusicT = text("MusicT");
      window->ZoomResetB = button("ZoomResetB");
      // The window switches the same component that drives the player, so a click can be checked
      // on the player itself.
      window->sounds = *sounds;
      dialog = &scene.CreateObject("Dialog").AddComponent<NoMoneyWindow>();
      cancel = &scene.CreateObject("CancelBuild").AddComponent<CommonAnimator>();
    });
  }
  // Looked up through the current plot on each call, so it stays right after a restart.
  const engine::SoundPlayer& Player() const { return *plot->scene.Service<engine::SoundPlayer>(); }
  engine::Color Face(const engine::Ref<engine::Button>& b) const {
    return b->object().GetComponent<engine::Image>()->color;
  }

  // Declared before the plot, so the folder outlives the scene that uses it.
  engine::TempDirectory prefs_dir;
  std::unique_ptr<PlotScene> plot;
  // The scene owns these four; they are valid only while the plot they were created in lives.
  GameSounds* sounds = nullptr;
  SettingsWindow* window = nullptr;
  NoMoneyWindow* dialog = nullptr;
  CommonAnimator* cancel = nullptr;
};

TEST_F(SettingsWindowTest, TheGearOpensItAndItsCrossClosesIt) {
  EventRecorder opened(EventsManager::OpenWindowHandler);
  window->OpenB->Click();
  EXPECT_TRUE(window->Opened());
  // One opening is announced once, and the click takes effect without a frame being run.
  EXPECT_EQ(opened.count(), 1u);
  window->CloseB->Click();
  EXPECT_FALSE(window->Opened());
}

TEST_F(SettingsWindowTest, SoundAndMusicSwitchSayWhatTheyAreAndAreKept) {
  // The labels and the colour already show the state before anything is clicked.
  EXPECT_EQ(window->SoundT->text, "Вкл");
  EXPECT_EQ(window->MusicT->text, "Вкл");
  EXPECT_EQ(Face(window->SoundB), window->onColor);
  window->SoundB->Click();
  EXPECT_FALSE(Player().soundOn());
  EXPECT_TRUE(Player().musicOn());
  EXPECT_EQ(window->SoundT->text, "Выкл");
  EXPECT_EQ(Face(window->SoundB), window->offColor);
  window->MusicB->Click();
  EXPECT_FALSE(Player().musicOn());
  EXPECT_EQ(window->MusicT->text, "Выкл");
  // A second reader on the folder shows that the choices were written out, not just held by the
  // running game. The default of -1 tells a missing key from a saved 0.
  const engine::Preferences kept(prefs_dir.Path());
  EXPECT_EQ(kept.GetInt(GameSounds::kSoundKey, -1), 0);
  EXPECT_EQ(kept.GetInt(GameSounds::kMusicKey, -1), 0);

  // The next start reads them back and its window says so from the first frame.
  plot.reset();
  // The old game has to be gone first: SetUp builds the new scene before it assigns it, so
  // otherwise two games would be alive at once.
  SetUp();
  EXPECT_FALSE(Player().soundOn());
  EXPECT_FALSE(Player().musicOn());
  EXPECT_EQ(window->SoundT->text, "Выкл");
  // The same buttons switch back, so a click flips the state that was read from the preferences.
  window->SoundB->Click();
  window->MusicB->Click();
  EXPECT_TRUE(Player().soundOn());
  EXPECT_TRUE(Player().musicOn());
  EXPECT_EQ(engine::Preferences(prefs_dir.Path()).GetInt(GameSounds::kMusicKey, -1), 1);
}

TEST_F(SettingsWindowTest, TheZoomButtonPutsTheWholePlotBackInView) {
  // Reads the folder afresh on each call, so the values before and after the click can differ.
  const auto kept = [this] {
    return engine::Preferences(prefs_dir.Path()).GetInt(PlayerControllerPC::kZoomKey, -1);
  };
  plot->controller->ZoomAbout(2.5f, {900, 200});
  plot->Frames(2);
  // If the view had not zoomed in, the reset would have nothing to undo and the checks below would
  // mean nothing.
  ASSERT_GT(plot->controller->zoom(), 2);
  const int zoomed = kept();
  window->ZoomResetB->Click();
  plot->Frames(2);
  EXPECT_FLOAT_EQ(plot->controller->zoom(), 1);
  // Only the order of the saved numbers is compared, not their scale. The check above zero also
  // rules out the -1 of a missing key.
  EXPECT_LT(kept(), zoomed) << "the whole plot is what the next start shows";
  EXPECT_GT(kept(), 0);
}

TEST_F(SettingsWindowTest, TheGearIsNotLiveOverAnotherWindow) {
  dialog->Open();
  // The gear's object is switched off altogether, and at once: no frame runs between the dialog
  // opening and this check.
  EXPECT_FALSE(window->OpenB->object().activeSelf());
  dialog->Close();
  EXPECT_TRUE(window->OpenB->object().activeSelf());
  // The placement's buttons stand on the plot, not over it.
  cancel->Open();
  EXPECT_TRUE(window->OpenB->object().activeSelf());
  // Its own opening leaves it be.
  window->Open();
  // The placement's buttons are still open here too, so neither they nor the window itself take
  // the gear away.
  EXPECT_TRUE(window->OpenB->object().activeSelf());
}

}  // namespace
}  // namespace farm
