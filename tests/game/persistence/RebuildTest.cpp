// The rebuild of a downloaded document: its pacing, the elements it restores, the ones it
// can't read (skipped, with the document kept before the first save drops them), and the
// time-out that keeps a silent service from holding the game for good.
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

// Each of these can't be read: it is skipped with a log line, and everything else comes back.
TEST(Rebuild, UnreadableElementsAreSkippedAndTheDownloadIsKeptBeforeTheFirstSave) {
  StorageProcess service;
  SaveScene game(service.address);
  const std::string document =
      Document(std::string(kStats) +
               "<Building BuildableObject=\"Bakery\" BuildedTime=\"yesterday\" "
               "EndTime=\"2019-05-14T13:40:12+03:00\" X=\"4\" Y=\"0.5\" />"
               "<BuildableObject BuildableObject=\"Shed\" X=\"0\" Y=\"0\" />"
               "<Barn />"
               "<Plant BuildableObject=\"Wheat\" PlantedTime=\"14.05.2019 13:40:00\" "
               "EndTime=\"14.05.2019 13:50:00\" TimeLeftDT=\"01.01.0001 0:04:35\" "
               "SproutTime=\"14.05.2019 13:45:00\" MatureTime=\"14.05.2019 13:50:00\" "
               "DryTime=\"14.05.2019 14:00:00\" PX=\"5\" PY=\"5\" />"
               "<Decoraion BuildableObject=\"Flowers\" Y=\"1\" />"
               "<Animal BuildableObject=\"Cow\" BuildedTime=\"2019-05-14T13:31:02+03:00\" "
               "EndTime=\"2019-05-14T13:41:02+03:00\" Rotated=\"maybe\" X=\"0\" Y=\"0\" />"
               "<BuildableObject BuildableObject=\"Bed\" X=\"1\" Y=\"1\" />"
               "<Tree BuildableObject=\"Apple\" X=\"2\" Y=\"-1\" />");
  game.Start();
  engine::LogCapture log;
  EventRecorder loaded(EventsManager::GameLoadedHandler);
  game.save->StartRoutine(game.save->Loader(document));
  game.Frames(40);
  EXPECT_EQ(loaded.count(), 1u);
  EXPECT_THAT(log.Lines(), ::testing::IsSupersetOf(
                               {"Loading: skipped \"Building\": bad \"BuildedTime\": \"yesterday\"",
                                "Loading: skipped \"BuildableObject\": no record \"Shed\"",
                                "Loading: skipped \"Barn\": not an element of the game",
                                "Loading: skipped \"Plant\": no free bed at its point",
                                "Loading: skipped \"Decoraion\": no \"X\"",
                                "Loading: skipped \"Animal\": bad \"Rotated\": \"maybe\""}));
  ASSERT_EQ(game.save->buildables.size(), 2u);
  EXPECT_NE(dynamic_cast<PlantBase*>(game.save->buildables[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<Tree*>(game.save->buildables[1].get()), nullptr);
  EXPECT_EQ(game.stats().Level, 4);

  const std::string token = game.save->Token;
  game.transport->requests.clear();
  game.scene().SendPause(true);
  ASSERT_EQ(game.transport->requests.size(), 3u);
  EXPECT_EQ(game.transport->requests[0].path, "new_key");
  EXPECT_EQ(game.transport->requests[0].form[1].second, "DataKept");
  EXPECT_EQ(game.transport->requests[1].form,
            (engine::HttpClient::Form{{"token", token}, {"key", "DataKept"}, {"data", document}}));
  EXPECT_EQ(game.transport->requests[2].form[1].second, "Data");
  EXPECT_THAT(game.transport->requests[2].form[2].second, HasSubstr("<Tree"));
  // Kept once: the next save writes the game alone.
  game.transport->requests.clear();
  game.scene().SendPause(true);
  ASSERT_EQ(game.transport->requests.size(), 1u);
  EXPECT_EQ(game.transport->requests[0].path, "write_data");
}

// Values the game never writes and could not hold are unreadable too: two terrain scales of
// 2147483647 overflowed the terrain's sum, and an infinite coordinate reached the physics.
TEST(Rebuild, ValuesTheGameCannotHoldAreSkippedAndTheDownloadIsKept) {
  StorageProcess service;
  SaveScene game(service.address);
  const std::string plant_times =
      "PlantedTime=\"14.05.2019 13:40:00\" EndTime=\"14.05.2019 13:50:00\" "
      "TimeLeftDT=\"01.01.0001 0:04:35\" SproutTime=\"14.05.2019 13:45:00\" "
      "MatureTime=\"14.05.2019 13:50:00\" DryTime=\"14.05.2019 14:00:00\"";
  std::string nested;
  for (int i = 0; i < 100'000; ++i) nested += "<a>";
  for (int i = 0; i < 100'000; ++i) nested += "</a>";
  const struct {
    std::string element;
    const char* skipped;  // the log line's reason; "" for an element that is restored
  } cases[] = {
      {"<CScaFact>2147483647</CScaFact>",
       "scale out of range: \"2147483647\" (the terrain grows to 1000 at most)"},
      {"<CScaFact>2147483647</CScaFact>",
       "scale out of range: \"2147483647\" (the terrain grows to 1000 at most)"},
      {"<CScaFact>-1</CScaFact>", "scale out of range: \"-1\" (the terrain grows to 1000 at most)"},
      {"<CScaFact>600</CScaFact>", ""},
      {"<CScaFact>401</CScaFact>",
       "scale out of range: \"401\" (the terrain grows to 1000 at most)"},
      {"<CScaFact>400</CScaFact>", ""},
      {"<PlayerStats Money=\"-5\" Exp=\"0\" Crystals=\"1\" Level=\"9\" />",
       "\"Money\" out of range: \"-5\" (0 to 2147483647)"},
      {"<PlayerStats Money=\"5\" Exp=\"0\" Crystals=\"-2147483648\" Level=\"9\" />",
       "\"Crystals\" out of range: \"-2147483648\" (0 to 2147483647)"},
      {"<PlayerStats Money=\"2147483647\" Exp=\"0\" Crystals=\"0\" Level=\"3\" />", ""},
      {"<Task PlantName=\"Wheat\" Count=\"-3\" Collected=\"0\" Name=\"CollectPlant\" />",
       "\"Count\" out of range: \"-3\" (0 to 2147483647)"},
      {"<Task PlantName=\"Wheat\" Count=\"5\" Collected=\"2147483647\" Name=\"CollectPlant\" />",
       "\"Collected\" out of range: \"2147483647\" (0 to 2147483646)"},
      {"<BuildableObject BuildableObject=\"Bed\" X=\"INF\" Y=\"1\" />",
       "\"X\" out of range: \"INF\" (-1000000 to 1000000)"},
      {"<BuildableObject BuildableObject=\"Bed\" X=\"1\" Y=\"1e30\" />",
       "\"Y\" out of range: \"1e30\" (-1000000 to 1000000)"},
      {"<Plant BuildableObject=\"Wheat\" " + plant_times + " PX=\"-INF\" PY=\"0\" />",
       "\"PX\" out of range: \"-INF\" (-1000000 to 1000000)"},
      {"<Building BuildableObject=\"Bakery\" BuildedTime=\"2019-05-14T13:30:12+03:00\" "
       "EndTime=\"2019-05-14T13:40:12+03:00\" X=\"4\" Y=\"-1000001\" />",
       "\"Y\" out of range: \"-1000001\" (-1000000 to 1000000)"},
      {"<Animal BuildableObject=\"Cow\" BuildedTime=\"2019-05-14T13:31:02+03:00\" "
       "EndTime=\"2019-05-14T13:41:02+03:00\" Rotated=\"false\" X=\"1e7\" Y=\"0\" />",
       "\"X\" out of range: \"1e7\" (-1000000 to 1000000)"},
      {"<Decoraion BuildableObject=\"Flowers\" X=\"3e38\" Y=\"0\" />",
       "\"X\" out of range: \"3e38\" (-1000000 to 1000000)"},
      // Times past the calendar's end do not parse.
      {"<Building BuildableObject=\"Bakery\" BuildedTime=\"9999-12-31T23:59:59-14:00\" "
       "EndTime=\"2019-05-14T13:40:12+03:00\" X=\"4\" Y=\"0.5\" />",
       "bad \"BuildedTime\": \"9999-12-31T23:59:59-14:00\""},
      // Nested far deeper than any element of the game: read and skipped like any stranger.
      {"<Deep>" + nested + "</Deep>", "not an element of the game"},
      {"<BuildableObject BuildableObject=\"Bed\" X=\"1\" Y=\"1\" />", ""},
  };
  std::string elements;
  for (const auto& c : cases) elements += c.element;
  const std::string document = Document(elements);
  game.Start();
  engine::LogCapture log;
  EventRecorder loaded(EventsManager::GameLoadedHandler);
  game.save->StartRoutine(game.save->Loader(document));
  game.Frames(80);
  ASSERT_EQ(loaded.count(), 1u);
  std::vector<std::string> skipped;
  for (const auto& c : cases) {
    const std::string name = c.element.substr(1, c.element.find_first_of(" >") - 1);
    if (*c.skipped != 0) skipped.push_back("Loading: skipped \"" + name + "\": " + c.skipped);
  }
  std::vector<std::string> lines;
  for (const std::string& line : log.Lines()) {
    if (line.rfind("Loading: skipped", 0) == 0) lines.push_back(line);
  }
  EXPECT_EQ(lines, skipped);
  EXPECT_EQ(Cell::c->ScaleFactor, 1000);
  EXPECT_EQ(game.stats().Money, 2147483647);
  EXPECT_EQ(game.stats().Crystals, 0);
  EXPECT_EQ(game.stats().Level, 3);
  ASSERT_EQ(game.save->buildables.size(), 1u);
  EXPECT_EQ(game.save->buildables[0]->Position, (engine::Vec2{1, 1}));

  // The document as downloaded is kept before the first save writes the game without them.
  game.transport->requests.clear();
  game.scene().SendPause(true);
  ASSERT_EQ(game.transport->To("write_data").size(), 2u);
  EXPECT_EQ(game.transport->To("write_data")[0].form,
            (engine::HttpClient::Form{
                {"token", game.save->Token}, {"key", "DataKept"}, {"data", document}}));
  EXPECT_THAT(game.transport->To("write_data")[1].form[2].second,
              HasSubstr("<CScaFact>1000</CScaFact>"));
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
                             std::chrono::milliseconds(200));
  const engine::HttpResult result = transport.Post(
      transport.BaseAddress() + "/api/user_storage/get_data", {{"token", "t"}, {"key", "Data"}});
  close(listener);
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.Status(), 0);
  EXPECT_EQ(SaveAnswer::From(result).kind, SaveAnswer::Kind::NoAnswer);
}

}  // namespace
}  // namespace farm
