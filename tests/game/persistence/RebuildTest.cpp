// The rebuild of a downloaded document: its pacing, the elements it restores, the belongings it
// can't place (written back as read), the elements it can't read (skipped, with the document
// kept before the first save drops them), and the time-out that keeps a silent service from
// holding the game for good.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "engine/assets/Catalogue.hpp"
#include "engine/platform/Log.hpp"
#include "game/core/EventsManager.hpp"
#include "game/inventory/InventoryManager.hpp"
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

// An inventory for the save scene: the manager with a bare cell template and no containers,
// and a catalogue that knows the egg; the template is the caller's to keep.
std::unique_ptr<engine::SceneObject> AddInventory(SaveScene& game) {
  auto& catalogue = game.scene().AddService(std::make_unique<engine::Catalogue>());
  auto egg = std::make_unique<Item>();
  egg->SetName("EggItem");
  egg->Name = "Яйцо";
  egg->type = Item::Type::Product;
  catalogue.Add(std::move(egg));
  auto cell = std::make_unique<engine::SceneObject>("Cell");
  auto& inventory = game.scene().CreateObject("Inventory").AddComponent<InventoryManager>();
  inventory.CellTemplate = &cell->AddComponent<ItemCell>();
  return cell;
}

// The player's belongings this run can't bring back (an object or cell whose record, item or
// template this game doesn't have, a crop whose bed didn't come back): each is kept with a log
// line and written back, as it was read, in every later document, cells after the inventory and
// objects after the plot's; everything else comes back. An element that can't be read (a value
// that doesn't parse, no belonging at all) is skipped, and the download is kept under its own
// key before the first save drops it.
TEST(Rebuild, BelongingsThisGameCantPlaceAreWrittenBackAsTheyWereRead) {
  const struct {
    const char* element;
    const char* why;
    bool kept;
  } unreadable[] = {
      {"<Item>GoldenEgg</Item>", "no such item", true},
      {"<FromShop Name=\"Castle\" Sprite=\"castle\" />", "no such item", true},
      {"<Building BuildableObject=\"Bakery\" BuildedTime=\"yesterday\" "
       "EndTime=\"2019-05-14T13:40:12+03:00\" X=\"4\" Y=\"0.5\" />",
       "bad \"BuildedTime\": \"yesterday\"", false},
      {"<BuildableObject BuildableObject=\"Shed\" X=\"0\" Y=\"0\" />", "no record \"Shed\"", true},
      {"<Plant BuildableObject=\"Wheat\" PlantedTime=\"14.05.2019 13:40:00\" "
       "EndTime=\"14.05.2019 13:50:00\" TimeLeftDT=\"01.01.0001 0:04:35\" "
       "SproutTime=\"14.05.2019 13:45:00\" MatureTime=\"14.05.2019 13:50:00\" "
       "DryTime=\"14.05.2019 14:00:00\" PX=\"5\" PY=\"5\" />",
       "no free bed at its point", true},
      {"<Decoraion BuildableObject=\"Flowers\" Y=\"1\" />", "no \"X\"", false},
      {"<Animal BuildableObject=\"Cow\" BuildedTime=\"2019-05-14T13:31:02+03:00\" "
       "EndTime=\"2019-05-14T13:41:02+03:00\" Rotated=\"maybe\" X=\"0\" Y=\"0\" />",
       "bad \"Rotated\": \"maybe\"", false},
      {"<Tree BuildableObject=\"\" X=\"3\" Y=\"3\" />", "no record \"\"", true},
      {"<Barn />", "not an element of the game", false},
  };
  std::string elements = std::string(kStats) + "<Item>EggItem</Item>";
  for (const auto& u : unreadable) elements += u.element;
  elements +=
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
    std::unique_ptr<engine::SceneObject> cell_template;
    SaveScene game(service.address, preferences.path);
    cell_template = AddInventory(game);
    game.prefs->SetString("Token", token);
    EventRecorder loaded(EventsManager::GameLoadedHandler);
    game.Start();
    game.Frames(60);
    EXPECT_EQ(loaded.count(), 1u);
    std::size_t kept = 0;
    const std::vector<std::string> lines = log.Lines();
    for (const auto& u : unreadable) {
      const std::string element = u.element;
      const std::string name = element.substr(1, element.find_first_of(" >") - 1);
      const std::string line = std::string(u.kept ? "Loading: kept \"" : "Loading: skipped \"") +
                               name + (u.kept ? "\" as it was read: " : "\": ") + u.why;
      // What the first start skipped is not in the document it saved.
      const bool read = u.kept || start == std::string("the download");
      EXPECT_EQ(std::count(lines.begin(), lines.end(), line), read ? 1 : 0) << line;
      kept += u.kept ? 1 : 0;
    }
    EXPECT_EQ(game.save->keptElements(), kept);
    ASSERT_EQ(game.save->buildables.size(), 2u);
    EXPECT_NE(dynamic_cast<PlantBase*>(game.save->buildables[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<Tree*>(game.save->buildables[1].get()), nullptr);
    EXPECT_EQ(InventoryManager::instance->Objects.size(), 1u) << "the egg";
    EXPECT_EQ(game.stats().Level, 4);

    game.scene().SendPause(true);
    game.UntilSaved();
    saved = StoredValue(service, token, "Data");
    // Kept cells after the live one and before the plot; kept objects after the live ones; each
    // once, in the order read.
    std::size_t at = saved.find("<Item>EggItem</Item>");
    ASSERT_NE(at, std::string::npos);
    for (const auto& u : unreadable) {
      const std::size_t found = saved.find(u.element);
      if (!u.kept) {
        EXPECT_EQ(found, std::string::npos) << u.element;
        continue;
      }
      if (std::string(u.element).rfind("<BuildableObject", 0) == 0) {
        at = saved.find("<Tree BuildableObject=\"Apple\"");
        ASSERT_NE(at, std::string::npos);
      }
      EXPECT_GT(found, at) << u.element;
      EXPECT_EQ(saved.find(u.element, found + 1), std::string::npos) << u.element;
      at = found;
    }
    EXPECT_LT(saved.find("<FromShop"), saved.find("<BuildableObject BuildableObject=\"Bed\""));
  }
  // The download held elements that were dropped: it was kept under its own key.
  EXPECT_EQ(StoredValue(service, token, "DataKept"), document);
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
      // A record this run lacks does not make such values worth writing back.
      {"<BuildableObject BuildableObject=\"Shed\" X=\"INF\" Y=\"1\" />",
       "\"X\" out of range: \"INF\" (-1000000 to 1000000)"},
      {"<Plant BuildableObject=\"Rye\" " + plant_times + " PX=\"0\" PY=\"2e6\" />",
       "\"PY\" out of range: \"2e6\" (-1000000 to 1000000)"},
      {"<Building BuildableObject=\"Mill\" BuildedTime=\"2019-05-14T13:30:12+03:00\" "
       "EndTime=\"9999-12-31T23:59:59-14:00\" X=\"4\" Y=\"0.5\" />",
       "bad \"EndTime\": \"9999-12-31T23:59:59-14:00\""},
      {"<BuildableObject BuildableObject=\"Cow\" X=\"0\" Y=\"-1e7\" />",
       "\"Y\" out of range: \"-1e7\" (-1000000 to 1000000)"},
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
  EXPECT_EQ(game.save->keptElements(), 0u);
  EXPECT_EQ(Cell::c->ScaleFactor, 1000);
  EXPECT_EQ(game.stats().Money, 2147483647);
  EXPECT_EQ(game.stats().Crystals, 0);
  EXPECT_EQ(game.stats().Level, 3);
  ASSERT_EQ(game.save->buildables.size(), 1u);
  EXPECT_EQ(game.save->buildables[0]->Position, (engine::Vec2{1, 1}));

  // The document as downloaded is kept before the first save writes the game without them.
  game.transport->ClearRequests();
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
