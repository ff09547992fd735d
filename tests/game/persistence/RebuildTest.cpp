// The rebuild of a downloaded document: its pacing, the elements it restores, the ones it
// can't read (the player's belongings written back as read, anything else skipped with the
// document kept before the first save drops it), and the time-out that keeps a silent service
// from holding the game for good.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "engine/platform/Log.hpp"
#include "game/core/EventsManager.hpp"
#include "tests/game/persistence/SaveScene.hpp"
#include "tests/game/support/EventRecorder.hpp"

namespace farm {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string Document(const std::string& elements) {
  return "<DATA>\n" + elements + "</DATA>\n";
}

constexpr const char* kStats = "<PlayerStats Money=\"10\" Exp=\"2\" Crystals=\"1\" Level=\"4\" />";

TEST(Rebuild, StatsAndTerrainTakeThreeStepsOneFrameApart) {
  StorageProcess service;
  SaveScene game(service.address);
  EventRecorder loaded(EventsManager::GameLoadedHandler);
  const engine::Vec3 scale = Cell::c->transform().localScale();
  game.save->StartRoutine(
      game.save->Loader(Document(std::string(kStats) + "<CScaFact> 2 </CScaFact>")));
  EXPECT_EQ(game.stats().Level, 4);
  EXPECT_EQ(Cell::c->ScaleFactor, 0);
  game.Frame();
  EXPECT_EQ(Cell::c->ScaleFactor, 2);
  EXPECT_EQ(Cell::c->transform().localScale(), (scale + engine::Vec3{2, 2, 2}));
  EXPECT_TRUE(loaded.empty());
  game.Frame();
  EXPECT_EQ(loaded.count(), 1u);
  EXPECT_EQ(game.save->elementsDone(), 2u);
}

TEST(Rebuild, ARecordElementTakesThreeFramesAndTwoBedsOfOneRecordComeBackAsTwo) {
  StorageProcess service;
  SaveScene game(service.address);
  EventRecorder loaded(EventsManager::GameLoadedHandler);
  game.save->StartRoutine(game.save->Loader(
      Document("<CScaFact>0</CScaFact>"
               "<BuildableObject BuildableObject=\"Bed\" X=\"1\" Y=\"1\" />"
               "<BuildableObject BuildableObject=\"Bed\" X=\"-2\" Y=\"1.5\" />")));
  EXPECT_EQ(Cell::c->ScaleFactor, 0);
  game.Frames(2);  // the first bed's two waits
  EXPECT_TRUE(game.save->buildables.empty());
  game.Frame();
  EXPECT_EQ(game.save->buildables.size(), 1u);
  game.Frames(3);
  ASSERT_EQ(game.save->buildables.size(), 2u);
  EXPECT_TRUE(loaded.empty());
  game.Frame();
  EXPECT_EQ(loaded.count(), 1u);
  EXPECT_EQ(game.save->buildables[1]->Position, (engine::Vec2{-2, 1.5f}));
}

// The player's belongings this run can't rebuild (objects and inventory cells): each is kept
// with a log line and written back, as it was read, in every later document; everything else
// comes back. An element that is no belonging is skipped, and the download is kept under its
// own key before the first save drops it.
TEST(Rebuild, UnreadableBelongingsAreWrittenBackAsTheyWereRead) {
  const struct {
    const char* element;
    const char* why;
  } unreadable[] = {
      {"<Building BuildableObject=\"Bakery\" BuildedTime=\"yesterday\" "
       "EndTime=\"2019-05-14T13:40:12+03:00\" X=\"4\" Y=\"0.5\" />",
       "bad \"BuildedTime\": \"yesterday\""},
      {"<BuildableObject BuildableObject=\"Shed\" X=\"0\" Y=\"0\" />", "no record \"Shed\""},
      {"<Plant BuildableObject=\"Wheat\" PlantedTime=\"14.05.2019 13:40:00\" "
       "EndTime=\"14.05.2019 13:50:00\" TimeLeftDT=\"01.01.0001 0:04:35\" "
       "SproutTime=\"14.05.2019 13:45:00\" MatureTime=\"14.05.2019 13:50:00\" "
       "DryTime=\"14.05.2019 14:00:00\" PX=\"5\" PY=\"5\" />",
       "no free bed at its point"},
      {"<Decoraion BuildableObject=\"Flowers\" Y=\"1\" />", "no \"X\""},
      {"<Animal BuildableObject=\"Cow\" BuildedTime=\"2019-05-14T13:31:02+03:00\" "
       "EndTime=\"2019-05-14T13:41:02+03:00\" Rotated=\"maybe\" X=\"0\" Y=\"0\" />",
       "bad \"Rotated\": \"maybe\""},
      {"<Tree BuildableObject=\"\" X=\"3\" Y=\"3\" />", "no record \"\""},
  };
  std::string elements = kStats;
  for (const auto& u : unreadable) elements += u.element;
  elements +=
      "<Barn />"
      "<BuildableObject BuildableObject=\"Bed\" X=\"1\" Y=\"1\" />"
      "<Tree BuildableObject=\"Apple\" X=\"2\" Y=\"-1\" />";
  const std::string document = Document(elements);

  StorageProcess service;
  TempFolder preferences;
  const std::string token = StoredPlayer(service, document);
  std::string saved;
  for (const char* start : {"the download", "the document the first start saved"}) {
    SCOPED_TRACE(start);
    engine::LogCapture log;
    SaveScene game(service.address, preferences.path);
    game.prefs->SetString("Token", token);
    EventRecorder loaded(EventsManager::GameLoadedHandler);
    game.Start();
    game.Frames(60);
    EXPECT_EQ(loaded.count(), 1u);
    for (const auto& u : unreadable) {
      const std::string element = u.element;
      const std::string name = element.substr(1, element.find(' ') - 1);
      EXPECT_THAT(log.Lines(),
                  ::testing::Contains("Loading: kept \"" + name + "\" as it was read: " + u.why));
    }
    EXPECT_EQ(game.save->keptElements(), std::size(unreadable));
    ASSERT_EQ(game.save->buildables.size(), 2u);
    EXPECT_NE(dynamic_cast<PlantBase*>(game.save->buildables[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<Tree*>(game.save->buildables[1].get()), nullptr);
    EXPECT_EQ(game.stats().Level, 4);

    game.scene().SendPause(true);
    saved = StoredValue(service, token, "Data");
    // The live objects first, then the kept ones in the order read, each once.
    std::size_t at = saved.find("<Tree BuildableObject=\"Apple\"");
    ASSERT_NE(at, std::string::npos);
    for (const auto& u : unreadable) {
      const std::size_t kept = saved.find(u.element);
      EXPECT_GT(kept, at) << u.element;
      EXPECT_EQ(saved.find(u.element, kept + 1), std::string::npos) << u.element;
      at = kept;
    }
    EXPECT_EQ(saved.find("<Barn"), std::string::npos);
  }
  // The download held something that was dropped ("Barn"): it was kept under its own key.
  EXPECT_EQ(StoredValue(service, token, "DataKept"), document);
}

TEST(Rebuild, ACropComesBackOnTheBedBeforeIt) {
  StorageProcess service;
  SaveScene game(service.address);
  game.save->StartRoutine(game.save->Loader(
      Document("<BuildableObject BuildableObject=\"Bed\" X=\"2\" Y=\"-1\" />"
               "<BuildableObject BuildableObject=\"Bed\" X=\"-2\" Y=\"1\" />"
               "<Plant BuildableObject=\"Wheat\" PlantedTime=\"14.05.2019 13:40:00\" "
               "EndTime=\"2019-05-14T13:50:00+03:00\" TimeLeftDT=\"01.01.0001 0:04:35\" "
               "SproutTime=\"14.05.2019 13:45:00\" MatureTime=\"14.05.2019 13:50:00\" "
               "DryTime=\"14.05.2019 14:00:00\" PX=\"-2\" PY=\"1\" />")));
  game.Frames(12);
  ASSERT_EQ(game.save->buildables.size(), 3u);
  auto* crop = dynamic_cast<Plant*>(game.save->buildables[2].get());
  ASSERT_NE(crop, nullptr);
  EXPECT_EQ(crop->ParentPB.get(), game.save->buildables[1].get());
  EXPECT_EQ(crop->Name(), game.place->crop.record->objectTemplate->Name());
  // The round-trip form reads too.
  EXPECT_EQ(crop->EndTime, engine::DateTime(2019, 5, 14, 13, 50, 0, 0));
}

TEST(Rebuild, ASilentServiceEndsTheRequestAtItsTimeOut) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  // Connections are taken by the system and never answered.
  StorageTransport transport("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)),
                             {std::chrono::milliseconds(200), std::chrono::milliseconds(200),
                              std::chrono::milliseconds(200)});
  const engine::HttpResult result = transport.Post(
      transport.BaseAddress() + "/api/user_storage/get_data", {{"token", "t"}, {"key", "Data"}});
  close(listener);
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.Status(), 0);
  EXPECT_EQ(SaveAnswer::From(result).kind, SaveAnswer::Kind::NoAnswer);
}

}  // namespace
}  // namespace farm
