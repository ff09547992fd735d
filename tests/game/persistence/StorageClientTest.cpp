// The storage client against the real storage service: first starts with and without the
// network, the requests and their fields, the stored token, the invalid-token text, and what
// the game does when the service fails or can't be reached.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "engine/platform/Log.hpp"
#include "game/core/EventsManager.hpp"
#include "tests/game/persistence/SaveScene.hpp"
#include "tests/game/support/EventRecorder.hpp"

namespace farm {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;
using Form = engine::HttpClient::Form;

// The exact text the game writes for one bed at (1, 1) with 77 money, 5 experience, 3 crystals and
// level 2. It serves both as the expected upload and as the download to restore, so every space
// and the final line break count: the tests compare it whole, not parsed.
constexpr const char* kSmallGame =
    "<DATA>\n  <PlayerStats Money=\"77\" Exp=\"5\" Crystals=\"3\" Level=\"2\" />\n"
    "  <CScaFact>0</CScaFact>\n  <BuildableObject BuildableObject=\"Bed\" X=\"1\" Y=\"1\" />\n"
    "</DATA>\n";

// Searches for a part of a line, so a token in the middle of a longer message is found too. An
// empty text is found in every line, so a check that a token is absent only means something once
// the token is known not to be empty.
bool AnyLineHas(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Two game scenes in turn share one service and one preferences folder. The first is destroyed at
// the end of its block, so the second can know the farm only through the stored token and what the
// service holds.
TEST(StorageClient, AFirstStartGetsATokenAndTheNextStartBringsTheGameBack) {
  StorageProcess service;
  TempFolder prefs;
  std::string token;
  {
    engine::LogCapture log;
    SaveScene game(service.address, prefs.path);
    EventRecorder loaded(EventsManager::GameLoadedHandler);
    // The start routine sends nothing this early. The loop that follows then runs frame by frame
    // up to the first request, so the checks after it see exactly that frame, before any answer
    // has been handled.
    game.RunSeconds(0.9);
    EXPECT_TRUE(game.transport->Requests().empty());
    // The frame of the start routine: the new player request and the game-loaded event.
    while (game.transport->Requests().empty()) game.Frame();
    // The loaded event comes in the frame of the request and does not wait for its answer: the
    // token is still missing from the preferences here and appears one frame later.
    EXPECT_EQ(loaded.count(), 1u);
    ASSERT_EQ(game.transport->Requests().size(), 1u);
    EXPECT_EQ(game.transport->Requests()[0].path, "new_user");
    EXPECT_TRUE(game.transport->Requests()[0].form.empty());
    EXPECT_FALSE(game.prefs->HasKey("Token"));
    game.Frame();
    token = game.prefs->GetString("Token");
    EXPECT_FALSE(token.empty());
    EXPECT_EQ(game.save->Token, token);
    // The answer to new_user is handled in a single frame: the token is stored, copied to the save
    // object and used at once to request the key "Data".
    ASSERT_EQ(game.transport->To("new_key").size(), 1u);
    EXPECT_EQ(game.transport->To("new_key")[0].form, (Form{{"token", token}, {"key", "Data"}}));

    // The bed and the four values set here are what kSmallGame spells out. A change to either one
    // must be made to the other, or the comparisons of the upload fail.
    ASSERT_TRUE(game.manager().Build(*game.place->bed.record->objectTemplate, {1, 1}));
    game.stats().Money = 77;
    game.stats().Exp = 5;
    game.stats().Crystals = 3;
    game.stats().Level = 2;
    game.scene().SendPause(true);
    game.scene().SendPause(false);
    game.UntilSaved();
    const auto writes = game.transport->To("write_data");
    ASSERT_EQ(writes.size(), 1u);  // on pause, not on resume
    EXPECT_EQ(writes[0].form, (Form{{"token", token}, {"key", "Data"}, {"data", kSmallGame}}));
    EXPECT_EQ(StoredValue(service, token, "Data"), kSmallGame);
    // One log entry for each step: "False" at a start without a stored token, "OK" for the new
    // key, then the upload with its text and its result in one entry. ElementsAre also rules out
    // extra lines, such as a second upload.
    EXPECT_THAT(log.Lines(), ElementsAre("False", "OK",
                                         std::string("SaveTo Server \n") + kSmallGame + "\n\nOK"));
    EXPECT_FALSE(AnyLineHas(log.Lines(), token));
  }
  // A new capture begins here, so the first line checked below belongs to this start: "True",
  // where the start without a token logged "False".
  engine::LogCapture log;
  SaveScene game(service.address, prefs.path);
  EventRecorder loaded(EventsManager::GameLoadedHandler);
  game.Start();
  EXPECT_EQ(loaded.count(), 1u);
  // With a token in the preferences the start goes straight to get_data. A new_user request here
  // would mean that the player's farm had been left behind for a new one.
  EXPECT_TRUE(game.transport->To("new_user").empty());
  ASSERT_EQ(game.transport->To("get_data").size(), 1u);
  EXPECT_EQ(game.transport->To("get_data")[0].form, (Form{{"token", token}, {"key", "Data"}}));
  EXPECT_EQ(game.stats().Money, 77);
  EXPECT_EQ(game.stats().Level, 2);
  ASSERT_EQ(game.save->buildables.size(), 1u);
  // The rebuilt bed and the saved text both match what was stored: loading leaves saveString equal
  // to the downloaded document, character for character.
  EXPECT_EQ(game.save->buildables[0]->Position, (engine::Vec2{1, 1}));
  EXPECT_EQ(game.save->saveString, kSmallGame);
  EXPECT_THAT(log.Lines(), ::testing::Contains(std::string("Loading\n") + kSmallGame));
  EXPECT_EQ(log.Lines().front(), "True");
  EXPECT_FALSE(AnyLineHas(log.Lines(), token));
  // The quit uploads too.
  game.scene().SendQuit();
  // No frame runs between the quit and this check, so the upload has to be sent while the quit is
  // being handled; a game that is closing may get no further frame.
  EXPECT_EQ(game.transport->To("write_data").size(), 1u);
}

// The network is switched off before the first frame, so the start finds it missing from the
// beginning. Four seconds is long enough for several checks a second apart, yet no request may be
// tried and the game may not count as loaded.
TEST(StorageClient, WithoutTheNetworkTheStartWaitsAndGoesOnWithinASecondOfItsReturn) {
  StorageProcess service;
  SaveScene game(service.address);
  EventRecorder loaded(EventsManager::GameLoadedHandler);
  engine::Network::SetOverride(false);
  game.RunSeconds(4);
  EXPECT_TRUE(game.save->notConnectedShown());
  EXPECT_TRUE(game.transport->Requests().empty());
  EXPECT_TRUE(loaded.empty());
  engine::Network::SetOverride(true);
  // One full second between checks plus a few frames to spare: the start must notice the network
  // within this time, whatever the moment of its last check.
  game.RunSeconds(1.05);
  EXPECT_FALSE(game.save->notConnectedShown());
  EXPECT_EQ(game.transport->To("new_user").size(), 1u);
  EXPECT_EQ(loaded.count(), 1u);
  // The request has gone out but its answer is handled in the next frame, so the token is only
  // looked for after this one.
  game.Frame();
  EXPECT_TRUE(game.prefs->HasKey("Token"));
}

// The service refuses the stored token, and the start falls back from get_data to new_user by
// itself. The loaded event must still come exactly once, although the start went through both
// paths.
TEST(StorageClient, AnUnknownTokenStartsANewPlayerWithAFreshToken) {
  StorageProcess service;
  SaveScene game(service.address);
  game.prefs->SetString("Token", "a token the service never gave");
  EventRecorder loaded(EventsManager::GameLoadedHandler);
  game.Start();
  EXPECT_EQ(game.transport->To("get_data").size(), 1u);
  EXPECT_EQ(game.transport->To("new_user").size(), 1u);
  EXPECT_EQ(loaded.count(), 1u);
  const std::string token = game.prefs->GetString("Token");
  EXPECT_NE(token, "a token the service never gave");
  EXPECT_EQ(token, game.save->Token);
  EXPECT_EQ(StoredValue(service, token, "Data"), "");  // the key exists, nothing saved yet
}

// A service restored from an old backup no longer knows a player's token; the token is kept
// (never logged) so that the farm can be given back, also after a second such cut.
TEST(StorageClient, ATokenTheServiceNoLongerKnowsIsKeptUnderTokenRevoked) {
  // The preferences outlive both rounds while the service is made anew in each, so the token given
  // in the first round is unknown to the service of the second.
  TempFolder prefs;
  std::string second;
  for (int start = 0; start < 2; ++start) {
    StorageProcess service;  // a service that knows no one
    engine::LogCapture log;
    SaveScene game(service.address, prefs.path);
    // Only the first round plants a token. The second starts with the one the first round
    // received, which makes it the second token to be cut off.
    if (start == 0) game.prefs->SetString("Token", "a token from before the backup");
    game.Start();
    const std::string fresh = game.prefs->GetString("Token");
    ASSERT_FALSE(fresh.empty());
    if (start == 0) {
      EXPECT_EQ(game.prefs->GetString("TokenRevoked"), "a token from before the backup");
      second = fresh;
    } else {
      EXPECT_NE(fresh, second);
      // Revoked tokens are collected one per line with the oldest first: a second cut adds a line
      // and must not overwrite the token kept by the first.
      EXPECT_EQ(game.prefs->GetString("TokenRevoked"), "a token from before the backup\n" + second);
    }
    EXPECT_FALSE(AnyLineHas(log.Lines(), "a token from before the backup"));
    // In the first round this is the token just received, in the second the one just revoked, so
    // neither a new nor a discarded token may reach the log.
    EXPECT_FALSE(AnyLineHas(log.Lines(), second));
  }
  // The store is the owner-only file that holds "Token".
  EXPECT_EQ(std::filesystem::status(prefs.path / "preferences.json").permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Both stored texts mean that the player exists but has no farm yet. Neither is an error: the game
// counts as loaded, with no objects, and may save from then on. That sets them apart from the
// unusable downloads further down, after which saving stays blocked.
TEST(StorageClient, NothingSavedYetOrTheReadyMarkStartsAFreshGame) {
  for (const char* stored : {"", "json ready"}) {
    StorageProcess service;
    const std::string token = StoredPlayer(service, stored);
    SaveScene game(service.address);
    game.prefs->SetString("Token", token);
    EventRecorder loaded(EventsManager::GameLoadedHandler);
    game.Start();
    EXPECT_EQ(loaded.count(), 1u) << '"' << stored << '"';
    EXPECT_TRUE(game.save->buildables.empty());
    // The upload shows that the download counted as complete; had it been taken for a failed one,
    // this save would be held back.
    EventsManager::OnSaveGame();
    game.UntilSaved();
    EXPECT_EQ(game.transport->To("write_data").size(), 1u) << '"' << stored << '"';
  }
}

// One answer to get_data and the overlay it must lead to. Text that arrives but can't be used
// shows the error; a failed connection, or an HTTP error such as 502, shows the not-connected
// overlay. Each row expects exactly one of the two.
struct FailedDownload {
  const char* what;
  engine::HttpResult answer;
  bool error_overlay;
  bool not_connected;
};
// GoogleTest finds this function through the namespace of its argument and prints the case by its
// description; without it a failure would list the raw bytes of the struct.
void PrintTo(const FailedDownload& c, std::ostream* os) {
  *os << c.what;
}

class AFailedDownload : public ::testing::TestWithParam<FailedDownload> {};

// The farm the service holds must never be replaced by the fresh game behind the loading
// screen: nothing is uploaded until a download has been rebuilt.
TEST_P(AFailedDownload, UploadsNothingAndShowsWhy) {
  const FailedDownload c = GetParam();
  StorageProcess service;
  // The real service holds a good farm while the transport hands out the bad answer, so the check
  // of the stored value further down can tell whether anything was written over it.
  const std::string token = StoredPlayer(service, kSmallGame);
  SaveScene game(service.address);
  game.prefs->SetString("Token", token);
  EventRecorder loaded(EventsManager::GameLoadedHandler);
  // Replaces one answer only and must be set before the start sends its request. The retry after a
  // failed connection then reaches the real service and receives the stored farm.
  game.transport->Answer("get_data", c.answer);
  game.Start();
  EXPECT_EQ(game.save->errorShown(), c.error_overlay);
  EXPECT_EQ(game.save->notConnectedShown(), c.not_connected);
  EXPECT_TRUE(loaded.empty());
  // Pause, save event and quit are the three triggers of an upload, and each must be held back
  // while no download has been rebuilt.
  game.scene().SendPause(true);
  EventsManager::OnSaveGame();
  game.scene().SendQuit();
  EXPECT_TRUE(game.transport->To("write_data").empty());
  EXPECT_EQ(StoredValue(service, token, "Data"), kSmallGame);
  if (c.not_connected) {
    // A failed connection is retried a second later, and this time the game comes back.
    game.RunSeconds(1.1);
    EXPECT_EQ(game.transport->To("get_data").size(), 2u);
    EXPECT_FALSE(game.save->notConnectedShown());
    game.Frames(20);
    EXPECT_EQ(loaded.count(), 1u);
    EXPECT_EQ(game.stats().Money, 77);
  } else {
    // Three seconds would be enough for several retries a second apart. The count stays at one
    // because asking again would only bring the same unusable text.
    game.RunSeconds(3);
    EXPECT_EQ(game.transport->To("get_data").size(), 1u);
  }
}

// In the NUL case the length 8 covers the seven characters of "<DATA/>" and the NUL itself;
// without it the string would end before the NUL. A reader that stopped there would see a
// complete, empty farm and accept it, so the whole text has to be judged.
INSTANTIATE_TEST_SUITE_P(
    Answers, AFailedDownload,
    ::testing::Values(
        FailedDownload{"the service's failure", engine::HttpResult::Answer(200, "666"), true,
                       false},
        FailedDownload{"not well-formed", engine::HttpResult::Answer(200, "<DATA><Plant"), true,
                       false},
        FailedDownload{"no DATA", engine::HttpResult::Answer(200, "<Other />"), true, false},
        // Only a text that is exactly one well-formed "DATA" element is a saved game.
        FailedDownload{"two roots",
                       engine::HttpResult::Answer(200, std::string("<DATA/>\n") + kSmallGame), true,
                       false},
        FailedDownload{"text after the root",
                       engine::HttpResult::Answer(200, std::string(kSmallGame) + "and more"), true,
                       false},
        FailedDownload{"text before the root",
                       engine::HttpResult::Answer(200, std::string("x") + kSmallGame), true, false},
        FailedDownload{"a NUL byte",
                       engine::HttpResult::Answer(200, std::string("<DATA/>\0", 8) +
                                                           "<DATA><CScaFact>1</CScaFact></DATA>"),
                       true, false},
        FailedDownload{
            "an attribute given twice",
            engine::HttpResult::Answer(200,
                                       "<DATA><PlayerStats Money=\"1\" Exp=\"1\" "
                                       "Crystals=\"1\" Level=\"1\" Money=\"9\" /></DATA>"),
            true, false},
        FailedDownload{"refused", engine::HttpResult::Failure("Connection refused"), false, true},
        FailedDownload{"a broken answer", engine::HttpResult::Answer(502, "<html>"), false, true}));

// AlwaysAnswer keeps failing the request until Forget, unlike Answer, which serves once. After
// Forget the fourth request reaches the real service, and the token and the hidden overlay follow
// without a restart.
TEST(StorageClient, AFirstStartWhoseRequestsFailRetriesUntilItHasAToken) {
  StorageProcess service;
  SaveScene game(service.address);
  game.transport->AlwaysAnswer("new_user", engine::HttpResult::Failure("timed out"));
  game.Start();
  game.RunSeconds(2);
  // Once at the start and once a second after each failure.
  EXPECT_EQ(game.transport->To("new_user").size(), 3u);
  EXPECT_TRUE(game.save->notConnectedShown());
  EXPECT_FALSE(game.prefs->HasKey("Token"));
  game.transport->Forget("new_user");
  game.RunSeconds(1.1);
  EXPECT_FALSE(game.save->notConnectedShown());
  EXPECT_TRUE(game.prefs->HasKey("Token"));
  EXPECT_EQ(game.transport->To("new_user").size(), 4u);
}

// The player was created but the key was refused. The token must be stored all the same, or the
// next start would create yet another player.
TEST(StorageClient, AFailedNewKeyStillStoresTheTokenAndTheFirstSaveMakesTheKey) {
  StorageProcess service;
  SaveScene game(service.address);
  game.transport->Answer("new_key", engine::HttpResult::Answer(200, "666"));
  engine::LogCapture log;
  game.Start();
  EXPECT_TRUE(game.prefs->HasKey("Token"));
  EXPECT_TRUE(game.save->errorShown());
  EXPECT_THAT(log.Lines(), ElementsAre("False", "ERROR"));
  EventsManager::OnSaveGame();
  game.UntilSaved();
  // The first new_key is the refused one, the second is sent on behalf of the save: the key has to
  // exist before write_data can fill it.
  ASSERT_EQ(game.transport->To("new_key").size(), 2u);
  EXPECT_EQ(game.transport->To("write_data").size(), 1u);
  EXPECT_THAT(StoredValue(service, game.save->Token, "Data"), HasSubstr("<PlayerStats"));
}

// Covers the two moments at which a save comes too early: before a stored game has been
// downloaded, and before a new player has a token. In both the wish to save is remembered and
// carried out once the start allows it.
TEST(StorageClient, SavesWaitForTheTokenAndTheLoadedGameThenOneFollows) {
  StorageProcess service;
  {
    // Paused in the first second, before anything is known.
    const std::string token = StoredPlayer(service, kSmallGame);
    SaveScene game(service.address);
    game.prefs->SetString("Token", token);
    game.Frames(5);
    game.scene().SendPause(true);
    // A second pause while a save is waiting adds nothing: the wish is remembered, not counted, so
    // a single upload follows.
    game.scene().SendPause(true);
    EXPECT_TRUE(game.transport->Requests().empty());
    EXPECT_TRUE(game.save->saveWaiting());
    game.Start();
    const auto writes = game.transport->To("write_data");
    ASSERT_EQ(writes.size(), 1u);
    // The third field is the data, after token and key. Its text is made when the upload goes out,
    // not at the pause, when the stats were still those of a fresh game.
    EXPECT_EQ(writes[0].form[2].second, kSmallGame);  // the restored game, not the fresh one
  }
  // A first start paused between the game-loaded event and the token.
  SaveScene game(service.address);
  while (game.transport->Requests().empty()) game.Frame();
  // The loaded event has been sent but the token is still on its way, so this save has no player
  // to go to. The next frame handles the answer and the waiting save can follow.
  game.scene().SendPause(true);
  EXPECT_TRUE(game.transport->To("write_data").empty());
  game.Frame();
  game.UntilSaved();
  EXPECT_EQ(game.transport->To("write_data").size(), 1u);
  EXPECT_FALSE(game.save->saveWaiting());
}

}  // namespace
}  // namespace farm
