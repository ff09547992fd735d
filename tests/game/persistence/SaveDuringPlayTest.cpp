// Saving while the game runs: a save that does not get through shows why at once and is tried
// again every ten seconds (and at the next pause) until one does, which hides the overlay; the
// game saves by itself half a minute after its last save when its document changed, and never
// when it did not; a game that another one on the device holds neither loads nor saves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "engine/platform/GameLock.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventsManager.hpp"
#include "game/progression/UIManager.hpp"
#include "tests/game/persistence/SaveScene.hpp"
#include "tests/game/support/EventRecorder.hpp"

namespace farm {
namespace {

using ::testing::HasSubstr;

struct FailedSave {
  const char* what;
  // Makes saves fail (true) or work again (false).
  void (*fail)(SaveScene& game, bool on);
  bool error_overlay;  // the service's failure text; otherwise the not-connected overlay
  bool by_pause;       // got through at the next pause, or by itself ten seconds later
};
void PrintTo(const FailedSave& c, std::ostream* os) {
  *os << c.what << (c.by_pause ? " then a pause" : " then ten seconds");
}

void ServiceFails(SaveScene& game, bool on) {
  if (on) {
    game.transport->AlwaysAnswer("write_data", engine::HttpResult::Answer(200, "666"));
  } else {
    game.transport->Forget("write_data");
  }
}
void ConnectionRefused(SaveScene& game, bool on) {
  if (on) {
    game.transport->AlwaysAnswer("write_data", engine::HttpResult::Failure("refused"));
  } else {
    game.transport->Forget("write_data");
  }
}
void NoNetwork(SaveScene&, bool on) {
  engine::Network::SetOverride(!on);
}

class AFailedSave : public ::testing::TestWithParam<FailedSave> {};

TEST_P(AFailedSave, ShowsAtOnceIsTriedEveryTenSecondsAndGoesOnceOneGetsThrough) {
  const FailedSave c = GetParam();
  StorageProcess service;
  SaveScene game(service.address);
  game.Start();
  const std::string token = game.save->Token;
  c.fail(game, true);
  EventsManager::OnSaveGame();
  game.UntilSaved();
  const std::size_t tries = game.transport->To("write_data").size();
  EXPECT_TRUE(game.save->saveWaiting());
  EXPECT_EQ(game.save->errorShown(), c.error_overlay);
  EXPECT_EQ(game.save->notConnectedShown(), !c.error_overlay);
  EXPECT_EQ(StoredValue(service, token, "Data"), "");

  game.RunSeconds(9.5);
  EXPECT_EQ(game.transport->To("write_data").size(), tries);
  game.RunSeconds(0.6);
  game.UntilSaved();
  // Tried again, and still failing: the overlay stays.
  EXPECT_EQ(game.transport->To("write_data").size(), 2 * tries);
  EXPECT_TRUE(game.save->saveWaiting());
  EXPECT_TRUE(game.save->errorShown() || game.save->notConnectedShown());

  c.fail(game, false);
  game.stats().Money = 4321;
  if (c.by_pause) {
    game.scene().SendPause(true);
  } else {
    game.RunSeconds(10.1);
  }
  game.UntilSaved();
  EXPECT_FALSE(game.save->saveWaiting());
  EXPECT_FALSE(game.save->errorShown());
  EXPECT_FALSE(game.save->notConnectedShown());
  EXPECT_THAT(StoredValue(service, token, "Data"), HasSubstr("Money=\"4321\""));
  // Nothing is tried again once a save got through.
  const std::size_t after = game.transport->To("write_data").size();
  game.RunSeconds(11);
  game.UntilSaved();
  EXPECT_EQ(game.transport->To("write_data").size(), after);
}

INSTANTIATE_TEST_SUITE_P(Failures, AFailedSave,
                         ::testing::Values(FailedSave{"666", ServiceFails, true, true},
                                           FailedSave{"666", ServiceFails, true, false},
                                           FailedSave{"refused", ConnectionRefused, false, true},
                                           FailedSave{"refused", ConnectionRefused, false, false},
                                           FailedSave{"no network", NoNetwork, false, true},
                                           FailedSave{"no network", NoNetwork, false, false}));

// The error overlay over the game's HUD, its text as the scene gives it.
struct ErrorOverlay {
  explicit ErrorOverlay(SaveScene& game) {
    engine::SceneObject& overlay = game.scene().CreateObject("ErrorG");
    body = &game.scene().CreateObject("Body", &overlay).AddComponent<engine::Text>();
    body->text = "Перезапустите игру немного позже.";
    overlay.SetActive(false);
    hud = &game.scene().CreateObject("Hud").AddComponent<UIManager>();
    hud->ErrorG = engine::Ref<engine::SceneObject>(overlay);
    hud->ErrorT = engine::Ref<engine::Text>(*body);
    hud->SaveErrorText = "Игра сохранится сама.";
  }
  bool shown() const { return hud->ErrorG->activeSelf(); }
  UIManager* hud = nullptr;
  engine::Text* body = nullptr;
};

// A restart is the way out of a start whose download failed, but a save that failed during
// play is tried again by the game itself: a restart meanwhile would lose what it holds, so the
// overlay says the game saves by itself, and a failed start still asks for a later start.
TEST(SaveDuringPlay,
     TheErrorOverlayOfAFailedSaveSaysTheGameTriesAgainAndAFailedStartAsksForARestart) {
  StorageProcess service;
  {
    SaveScene game(service.address);
    ErrorOverlay error(game);
    game.Start();
    ASSERT_FALSE(error.shown());
    ServiceFails(game, true);
    EventsManager::OnSaveGame();
    game.UntilSaved();
    game.Frame();
    ASSERT_TRUE(error.shown());
    EXPECT_EQ(error.body->text, "Игра сохранится сама.");
    ServiceFails(game, false);
    game.RunSeconds(10.5);
    game.UntilSaved();
    game.Frame();
    EXPECT_FALSE(error.shown());
  }
  const std::string token = StoredPlayer(service, "<DATA />");
  SaveScene game(service.address);
  ErrorOverlay error(game);
  game.prefs->SetString("Token", token);
  game.transport->Answer("get_data", engine::HttpResult::Answer(200, "666"));
  game.Start();
  ASSERT_TRUE(error.shown());
  EXPECT_EQ(error.body->text, "Перезапустите игру немного позже.");
}

TEST(SaveDuringPlay, TheGameSavesHalfAMinuteAfterItsLastSaveWhenItsDocumentChanged) {
  StorageProcess service;
  SaveScene game(service.address);
  EventRecorder loaded(EventsManager::GameLoadedHandler);
  while (loaded.empty()) game.Frame();
  game.Frame();  // the token's second step
  const auto writes = [&game] { return game.transport->To("write_data").size(); };
  EXPECT_EQ(writes(), 0u);

  // A fresh game has never been saved: its first document counts as a change.
  game.RunSeconds(29.5);
  EXPECT_EQ(writes(), 0u);
  game.RunSeconds(0.6);
  game.UntilSaved();
  EXPECT_EQ(writes(), 1u);
  // Nothing changed: nothing is uploaded, however long the game runs.
  game.RunSeconds(65);
  game.UntilSaved();
  EXPECT_EQ(writes(), 1u);
  // A change is saved at the next half-minute mark.
  game.stats().Money = 1234;
  game.RunSeconds(30);
  game.UntilSaved();
  EXPECT_EQ(writes(), 2u);
  EXPECT_THAT(StoredValue(service, game.save->Token, "Data"), HasSubstr("Money=\"1234\""));
  // A pause saves at once and starts the half minute afresh.
  game.RunSeconds(10);
  game.stats().Money = 99;
  game.scene().SendPause(true);
  EXPECT_EQ(writes(), 3u);
  game.stats().Money = 100;
  game.RunSeconds(25);
  game.UntilSaved();
  EXPECT_EQ(writes(), 3u);
  game.RunSeconds(5.5);
  game.UntilSaved();
  EXPECT_EQ(writes(), 4u);
  EXPECT_EQ(game.save->uploads(), 4u);
  EXPECT_EQ(game.save->savedDocument(), StoredValue(service, game.save->Token, "Data"));
}

TEST(SaveDuringPlay, AGameThatAnotherOneHoldsNeitherLoadsNorSavesAndARestartTakesOver) {
  StorageProcess service;
  TempFolder data;
  TempFolder preferences;
  const std::string stored =
      "<DATA>\n  <PlayerStats Money=\"77\" Exp=\"5\" Crystals=\"3\" Level=\"2\" />\n"
      "  <CScaFact>0</CScaFact>\n</DATA>\n";
  const std::string token = StoredPlayer(service, stored);
  engine::Preferences(preferences.path).SetString("Token", token);
  {
    engine::GameLock other(data.path);
    ASSERT_EQ(other.state(), engine::GameLock::State::Held);
    SaveScene second(service.address, preferences.path);
    second.scene().AddService(std::make_unique<engine::GameLock>(data.path));
    EventRecorder loaded(EventsManager::GameLoadedHandler);
    second.stats().Money = 5;
    second.Start();
    second.scene().SendPause(true);
    EventsManager::OnSaveGame();
    second.RunSeconds(40);
    second.scene().SendQuit();
    EXPECT_TRUE(second.save->otherGameOpen());
    EXPECT_TRUE(second.transport->Requests().empty());
    EXPECT_TRUE(loaded.empty()) << "the loading screen stays up";
    EXPECT_FALSE(second.save->saveWaiting());
  }
  EXPECT_EQ(StoredValue(service, token, "Data"), stored);
  // The other game has gone: the next start takes the lock and plays as usual.
  SaveScene third(service.address, preferences.path);
  third.scene().AddService(std::make_unique<engine::GameLock>(data.path));
  EventRecorder loaded(EventsManager::GameLoadedHandler);
  third.Start();
  EXPECT_FALSE(third.save->otherGameOpen());
  EXPECT_EQ(loaded.count(), 1u);
  EXPECT_EQ(third.transport->To("get_data").size(), 1u);
  EXPECT_EQ(third.stats().Money, 77);
}

}  // namespace
}  // namespace farm
