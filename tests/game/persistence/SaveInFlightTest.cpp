// A save's upload runs while the game goes on: its answer, taken frames later, shows or hides
// the overlays as a save's answer does; saves asked for meanwhile send only the newest document
// after it; a pause returns before the answer; the quit waits for it, so a restart has the farm.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/core/EventsManager.hpp"
#include "tests/engine/platform/StallingService.hpp"
#include "tests/game/persistence/SaveScene.hpp"

namespace farm {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string MoneyIs(int money) {
  return "Money=\"" + std::to_string(money) + "\"";
}

TEST(SaveInFlight, AnAnswerTakenFramesLaterShowsAndThenHidesTheOverlay) {
  StorageProcess service;
  SaveScene game(service.address);
  game.Start();
  game.transport->AlwaysAnswer("write_data", engine::HttpResult::Failure("refused"));
  game.transport->Hold("write_data");
  EventsManager::OnSaveGame();
  // The frames go on while the service has not answered; nothing is known yet.
  game.Frames(30);
  EXPECT_TRUE(game.save->uploading());
  EXPECT_FALSE(game.save->notConnectedShown());
  EXPECT_FALSE(game.save->saveWaiting());
  game.transport->Release("write_data");
  game.UntilSaved();
  EXPECT_TRUE(game.save->notConnectedShown());
  EXPECT_TRUE(game.save->saveWaiting());

  // The next save gets through, frames after it was asked for: only then the overlay goes.
  game.transport->Forget("write_data");
  game.transport->Hold("write_data");
  game.stats().Money = 4321;
  EventsManager::OnSaveGame();
  game.Frames(30);
  EXPECT_TRUE(game.save->uploading());
  EXPECT_TRUE(game.save->notConnectedShown());
  game.transport->Release("write_data");
  game.UntilSaved();
  EXPECT_FALSE(game.save->notConnectedShown());
  EXPECT_FALSE(game.save->saveWaiting());
  EXPECT_EQ(game.save->uploads(), 1u);
  EXPECT_THAT(StoredValue(service, game.save->Token, "Data"), HasSubstr(MoneyIs(4321)));
  // Nothing is tried again once a save got through.
  game.RunSeconds(11);
  EXPECT_EQ(game.transport->To("write_data").size(), 2u);
}

TEST(SaveInFlight, SavesAskedForDuringAnUploadSendOnlyTheNewestAfterIt) {
  StorageProcess service;
  SaveScene game(service.address);
  game.Start();
  game.transport->Hold("write_data");
  game.stats().Money = 1;
  EventsManager::OnSaveGame();
  game.Frame();
  game.stats().Money = 2;
  EventsManager::OnSaveGame();
  game.Frame();
  game.stats().Money = 3;
  EventsManager::OnSaveGame();
  game.Frames(5);
  while (game.transport->To("write_data").empty())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  game.Frames(5);
  EXPECT_EQ(game.transport->To("write_data").size(), 1u) << "one upload at a time";
  game.transport->Release("write_data");
  game.UntilSaved();
  const auto writes = game.transport->To("write_data");
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_THAT(writes[0].form[2].second, HasSubstr(MoneyIs(1)));
  EXPECT_THAT(writes[1].form[2].second, HasSubstr(MoneyIs(3)));
  EXPECT_EQ(game.save->uploads(), 2u);
  EXPECT_THAT(game.save->savedDocument(), HasSubstr(MoneyIs(3)));
  EXPECT_THAT(StoredValue(service, game.save->Token, "Data"), HasSubstr(MoneyIs(3)));
}

// The service reads the save whole and then takes its time over the answer.
TEST(SaveInFlight, FramesRunWhileASlowServiceHoldsItsAnswer) {
  StorageProcess service;
  const std::string answer =
      "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nOK";
  engine::StallingService slow(engine::StallingService::Mode::Trickle, answer,
                               std::chrono::milliseconds(5));
  SaveScene game(service.address);
  game.Start();
  game.save->writeData = slow.Url("/api/user_storage/write_data");
  game.stats().Money = 55;
  EventsManager::OnSaveGame();
  int frames_while_held = 0;
  while (game.save->uploading()) {
    game.Frame();
    if (slow.RequestsTo("/api/user_storage/write_data") == 1 && game.save->uploading())
      ++frames_while_held;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GT(frames_while_held, 0) << "no frame ran while the service held its answer";
  EXPECT_EQ(game.save->uploads(), 1u);
  EXPECT_FALSE(game.save->notConnectedShown());
  EXPECT_THAT(game.save->savedDocument(), HasSubstr(MoneyIs(55)));
}

TEST(SaveInFlight, APauseReturnsBeforeTheAnswerWithItsDocumentSentWhole) {
  StorageProcess service;
  engine::StallingService silent(engine::StallingService::Mode::Silent);
  SaveScene game(service.address, {}, std::chrono::milliseconds(500));
  game.Start();
  game.save->writeData = silent.Url("/api/user_storage/write_data");
  game.scene().SendPause(true);
  EXPECT_TRUE(game.save->uploading()) << "the pause did not wait for the answer";
  // What the pause sent reaches the service whole, though it never answers.
  while (silent.RequestsTo("/api/user_storage/write_data") == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  game.UntilSaved();
  EXPECT_TRUE(game.save->notConnectedShown());
  EXPECT_TRUE(game.save->saveWaiting());
}

// The quit comes while a save is still on its way and a newer one waits behind it; each start
// on the same folder has the farm the one before quit with.
TEST(SaveInFlight, AQuitDuringAnUploadLosesNothingAcrossRestarts) {
  StorageProcess service;
  TempFolder prefs;
  for (int start = 0; start < 3; ++start) {
    SaveScene game(service.address, prefs.path);
    game.Start();
    if (start > 0) {
      EXPECT_EQ(game.stats().Money, 1000 + start - 1) << "start " << start;
      EXPECT_EQ(game.save->buildables.size(), static_cast<std::size_t>(start)) << "start " << start;
    }
    ASSERT_TRUE(game.manager().Build(*game.apple.record->objectTemplate,
                                     {-4.0f + 2.0f * static_cast<float>(start), 4}));
    game.transport->Hold("write_data");
    game.stats().Money = 1;
    EventsManager::OnSaveGame();
    game.Frames(3);
    ASSERT_TRUE(game.save->uploading());
    game.stats().Money = 1000 + start;
    EventsManager::OnSaveGame();
    std::thread release([&game] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      game.transport->Release("write_data");
    });
    game.scene().SendQuit();
    release.join();
    EXPECT_FALSE(game.save->uploading());
    EXPECT_EQ(game.transport->To("write_data").size(), 2u);
    const std::string stored = StoredValue(service, game.save->Token, "Data");
    EXPECT_THAT(stored, HasSubstr(MoneyIs(1000 + start)));
    EXPECT_THAT(stored, Not(HasSubstr(MoneyIs(1))));
  }
}

}  // namespace
}  // namespace farm
