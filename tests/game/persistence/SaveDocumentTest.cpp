// The save document as written: every element, attribute, value form and the text layout, on
// a farm holding one object of every kind; and the rebuild of that document on a fresh farm,
// which writes the same document again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Log.hpp"
#include "engine/time/DateTime.hpp"
#include "game/core/EventsManager.hpp"
#include "tests/game/persistence/SaveScene.hpp"
#include "tests/game/support/EventRecorder.hpp"

namespace farm {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

constexpr const char* kExample =
    "<DATA>\n"
    "  <PlayerStats Money=\"2350\" Exp=\"40\" Crystals=\"6\" Level=\"3\" />\n"
    "  <CScaFact>1</CScaFact>\n"
    "  <BuildableObject BuildableObject=\"Bed\" X=\"1.5\" Y=\"-2\" />\n"
    "  <Plant BuildableObject=\"Wheat\" PlantedTime=\"14.05.2019 13:40:00\" "
    "EndTime=\"14.05.2019 13:50:00\" TimeLeftDT=\"01.01.0001 0:04:35\" "
    "SproutTime=\"14.05.2019 13:45:00\" MatureTime=\"14.05.2019 13:50:00\" "
    "DryTime=\"14.05.2019 14:00:00\" PX=\"1.5\" PY=\"-2\" />\n"
    "  <Building BuildableObject=\"Bakery\" BuildedTime=\"2019-05-14T13:30:12.521+03:00\" "
    "EndTime=\"2019-05-14T13:40:12.521+03:00\" X=\"4\" Y=\"0.5\" />\n"
    "  <Animal BuildableObject=\"Cow\" BuildedTime=\"2019-05-14T13:31:02.0937441+03:00\" "
    "EndTime=\"2019-05-14T13:41:02.0937441+03:00\" Rotated=\"false\" X=\"-3.5\" Y=\"2\" />\n"
    "  <Decoraion BuildableObject=\"Flowers\" X=\"0.25\" Y=\"3.75\" />\n"
    "  <Tree BuildableObject=\"Apple\" X=\"6.8\" Y=\"-1.2\" />\n"
    "</DATA>\n";

DateTime At(int hour, int minute, int second = 0, int ms = 0) {
  return DateTime(2019, 5, 14, hour, minute, second, ms, DateTimeKind::Local);
}

// Places the example's objects the way the rebuild does, then sets the numbers.
void PlaceTheExample(SaveScene& game) {
  PlacementScene& p = *game.place;
  BuildingManager& m = game.manager();
  ASSERT_TRUE(m.Build(*p.bed.record->objectTemplate, {1.5f, -2}));
  ASSERT_TRUE(m.BuildPlant(*p.crop.record->objectTemplate, {1.5f, -2}, At(13, 40), At(13, 50),
                           DateTime(0) + engine::TimeSpan::FromSeconds(275), At(13, 45), At(13, 50),
                           At(14, 0), "Пшеница"));
  ASSERT_TRUE(m.Build(*p.house.record->objectTemplate, {4, 0.5f}, At(13, 30, 12, 521),
                      At(13, 40, 12, 521)));
  const engine::TimeSpan extra(937441);
  ASSERT_TRUE(m.BuildAnimal(*p.cow.record->objectTemplate, {-3.5f, 2}, At(13, 31, 2) + extra,
                            At(13, 41, 2) + extra, false));
  ASSERT_TRUE(m.Build(*game.flowers.record->objectTemplate, {0.25f, 3.75f}));
  ASSERT_TRUE(m.Build(*game.apple.record->objectTemplate, {6.8f, -1.2f}));
  game.stats().Money = 2350;
  game.stats().Exp = 40;
  game.stats().Crystals = 6;
  game.stats().Level = 3;
  Cell::c->Scale(1);
}

TEST(SaveDocument, TheExampleFarmIsWrittenElementByElementInTheTextForm) {
  StorageProcess service;
  SaveScene game(service.address);
  PlaceTheExample(game);
  EXPECT_EQ(game.save->buildables.size(), 6u);
  EXPECT_EQ(game.save->BuildDocument(), kExample);
}

TEST(SaveDocument, ValuesAreEscapedAndAnEmptyPlotEndsAfterTheTerrain) {
  StorageProcess service;
  SaveScene game(service.address);
  game.place->bed.record->SetName("Bed \"<&>\"");
  ASSERT_TRUE(game.manager().Build(*game.place->bed.record->objectTemplate, {0, 0}));
  const std::string text = game.save->BuildDocument();
  EXPECT_THAT(text, ::testing::HasSubstr("BuildableObject=\"Bed &quot;&lt;&amp;>&quot;\""));
  // A deleted object leaves the list: the document ends with the terrain.
  Buildable* bed = game.save->buildables.front().get();
  bed->DeleteBuilding(*bed);
  EXPECT_TRUE(game.save->buildables.empty());
  EXPECT_THAT(game.save->BuildDocument(), ::testing::EndsWith("<CScaFact>0</CScaFact>\n</DATA>\n"));
}

TEST(SaveDocument, TheExampleRebuildsOnAFreshFarmAndWritesTheSameDocument) {
  StorageProcess service;
  SaveScene game(service.address);
  EventRecorder loaded(EventsManager::GameLoadedHandler);
  const std::int32_t level_before = game.stats().Level;
  // Placing these pays experience and money; bringing them back must not.
  game.place->bed.record->Exp = 3;
  game.flowers.record->Exp = 2;
  game.place->house.record->objectTemplate->set_Profit(9);
  game.save->StartRoutine(game.save->Loader(kExample));
  game.Frames(30);
  ASSERT_EQ(loaded.count(), 1u);
  EXPECT_GT(level_before, 0);
  EXPECT_EQ(game.save->elementsDone(), 8u);
  EXPECT_EQ(game.save->elementsTotal(), 8u);
  // The numbers are the saved ones alone: no object paid its build reward again.
  EXPECT_EQ(game.stats().Money, 2350);
  EXPECT_EQ(game.stats().Exp, 40);
  EXPECT_EQ(game.stats().Level, 3);
  EXPECT_EQ(Cell::c->ScaleFactor, 1);
  ASSERT_EQ(game.save->buildables.size(), 6u);
  auto* crop = dynamic_cast<Plant*>(game.save->buildables[1].get());
  ASSERT_NE(crop, nullptr);
  EXPECT_EQ(crop->ParentPB.get(), game.save->buildables[0].get());
  auto* cow = dynamic_cast<Animal*>(game.save->buildables[3].get());
  ASSERT_NE(cow, nullptr);
  EXPECT_EQ(cow->EndTime, At(13, 41, 2) + engine::TimeSpan(937441));
  EXPECT_NE(dynamic_cast<Tree*>(game.save->buildables[5].get()), nullptr);
  // The crop's time left follows the clock; everything else comes back as it was.
  std::string again = game.save->BuildDocument();
  const std::size_t left = again.find("TimeLeftDT=\"");
  ASSERT_NE(left, std::string::npos);
  again.replace(left, again.find('"', left + 12) - left, "TimeLeftDT=\"01.01.0001 0:04:35");
  EXPECT_EQ(again, kExample);
}

// A template whose record no shop panel has set up yet: what the rebuild makes from it still
// carries the record its element named, so the next document names it again. An object with
// no record at all (made from such a template by other means) is left out of the document
// rather than written with an empty record name that no later start could rebuild.
TEST(SaveDocument, EveryObjectWrittenNamesItsRecord) {
  StorageProcess service;
  SaveScene game(service.address);
  Buildable& bed = *game.place->bed.record->objectTemplate;
  Buildable& flowers = *game.flowers.record->objectTemplate;
  bed.buildableObject = nullptr;
  flowers.buildableObject = nullptr;
  game.save->StartRoutine(
      game.save->Loader("<DATA>\n  <BuildableObject BuildableObject=\"Bed\" X=\"1\" Y=\"1\" />\n"
                        "  <Decoraion BuildableObject=\"Flowers\" X=\"2\" Y=\"2\" />\n</DATA>\n"));
  game.Frames(10);
  ASSERT_EQ(game.save->buildables.size(), 2u);
  EXPECT_EQ(game.save->buildables[0]->buildableObject.get(), game.place->bed.record.get());
  EXPECT_EQ(game.save->buildables[1]->objectName(), "Цветы");
  EXPECT_THAT(game.save->BuildDocument(),
              ::testing::HasSubstr("<BuildableObject BuildableObject=\"Bed\" X=\"1\" Y=\"1\" />\n"
                                   "  <Decoraion BuildableObject=\"Flowers\" X=\"2\" Y=\"2\" />"));

  engine::LogCapture log;
  flowers.buildableObject = nullptr;
  ASSERT_TRUE(game.manager().Build(flowers, {3, 3}));
  ASSERT_EQ(game.save->buildables.size(), 3u);
  const std::string text = game.save->BuildDocument();
  EXPECT_EQ(text.find("BuildableObject=\"\""), std::string::npos) << text;
  EXPECT_EQ(text.find("X=\"3\""), std::string::npos) << text;
  EXPECT_THAT(log.Lines(), ::testing::Contains(::testing::HasSubstr("has no catalogue record")));
}

// A purchase still being placed was paid for and stands nowhere yet: the document gives its
// price back in the number it was paid with, as its cancel would, and keeps within the range the
// reader takes. A move, or an object taken from the inventory, cost nothing to give back.
TEST(SaveDocument, APlacementNotYetConfirmedIsWrittenAsIfCancelled) {
  const struct {
    const char* what;
    std::int32_t money, crystals, price;
    bool crystal;
    const char* written;
  } cases[] = {
      {"money", 500, 10, 20, false, "Money=\"500\" Exp=\"0\" Crystals=\"10\""},
      {"crystals", 500, 10, 4, true, "Money=\"500\" Exp=\"0\" Crystals=\"10\""},
      {"money at the top", 2147483647, 10, 20, false,
       "Money=\"2147483647\" Exp=\"0\" Crystals=\"10\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StorageProcess service;
    SaveScene game(service.address);
    game.stats().Money = c.money;
    game.stats().Crystals = c.crystals;
    game.stats().Exp = 0;
    EventsManager::OnConfirmBuy(false, game.place->bed.record->objectTemplate.get(), c.price,
                                c.crystal, false);
    ASSERT_NE(game.manager().currentBuilding(), nullptr);
    EXPECT_EQ(c.crystal ? game.stats().Crystals : game.stats().Money,
              (c.crystal ? c.crystals : c.money) - c.price)
        << "paid";
    EXPECT_THAT(game.save->BuildDocument(), ::testing::HasSubstr(c.written));
    game.manager().ConfirmBuild();
    EXPECT_THAT(game.save->BuildDocument(),
                ::testing::HasSubstr("Money=\"" + std::to_string(game.stats().Money) + "\" Exp=\"" +
                                     std::to_string(game.stats().Exp) + "\" Crystals=\"" +
                                     std::to_string(game.stats().Crystals)));
    // Moving the bed it became gives nothing back.
    game.manager().MoveBuildable(*game.save->buildables.back());
    ASSERT_TRUE(game.manager().moving());
    EXPECT_THAT(game.save->BuildDocument(),
                ::testing::HasSubstr("Money=\"" + std::to_string(game.stats().Money) + "\""));
  }
}

}  // namespace
}  // namespace farm
