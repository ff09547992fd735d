// A storage service that answers too slowly to play with: each request ends at its deadline
// as a failed connection (the not-connected overlay and the retry a second later), so neither
// an answer that trickles in nor one that never comes holds the game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "game/core/EventsManager.hpp"
#include "tests/engine/platform/StallingService.hpp"
#include "tests/game/persistence/SaveScene.hpp"
#include "tests/game/support/EventRecorder.hpp"

namespace farm {
namespace {

using Mode = engine::StallingService::Mode;

constexpr const char* kSavedGame =
    "<DATA>\n  <PlayerStats Money=\"77\" Exp=\"5\" Crystals=\"3\" Level=\"2\" />\n"
    "  <CScaFact>0</CScaFact>\n</DATA>\n";

std::string HttpAnswer(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

class SlowService : public ::testing::TestWithParam<Mode> {};

TEST_P(SlowService, ADownloadPastTheDeadlineFailsAndTheStartTriesAgain) {
  // The whole answer, a byte every 10 ms, would be in after about three seconds.
  engine::StallingService service(GetParam(), HttpAnswer(kSavedGame),
                                  std::chrono::milliseconds(10));
  SaveScene game(service.Address(), {}, std::chrono::milliseconds(300));
  game.prefs->SetString("Token", "a stored token");
  EventRecorder loaded(EventsManager::GameLoadedHandler);
  game.RunSeconds(1.0);
  ASSERT_EQ(game.transport->To("get_data").size(), 1u);
  EXPECT_EQ(service.connections(), 1);
  EXPECT_TRUE(game.save->notConnectedShown());
  EXPECT_FALSE(game.save->errorShown());
  EXPECT_TRUE(loaded.empty());
  // Nothing replaces the farm the service may still hold.
  game.scene().SendPause(true);
  EXPECT_TRUE(game.transport->To("write_data").empty());

  // A second later the start asks again; this time the answer comes at once.
  game.transport->Answer("get_data", engine::HttpResult::Answer(200, kSavedGame));
  game.RunSeconds(1.1);
  game.Frames(5);
  EXPECT_EQ(game.transport->To("get_data").size(), 2u);
  EXPECT_FALSE(game.save->notConnectedShown());
  EXPECT_EQ(loaded.count(), 1u);
  EXPECT_EQ(game.stats().Money, 77);
}

INSTANTIATE_TEST_SUITE_P(Peers, SlowService, ::testing::Values(Mode::Silent, Mode::Trickle),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                           return info.param == Mode::Silent ? "NeverAnswers" : "Trickles";
                         });

}  // namespace
}  // namespace farm
