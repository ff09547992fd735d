// The road of a save: a farm with every kind on it, played on (a crop collected, a building's
// produce paid), sent to the background; the next start on the same token brings all of it
// back, and the document it writes then is the one uploaded before, the crops' times left apart.
#include <gtest/gtest.h>

#include <regex>

#include "engine/time/DateTime.hpp"
#include "game/core/EventsManager.hpp"
#include "tests/game/persistence/SaveScene.hpp"
#include "tests/game/support/EventRecorder.hpp"

namespace farm {
namespace {

std::string WithoutTimesLeft(const std::string& document) {
  return std::regex_replace(document, std::regex("TimeLeftDT=\"[^\"]*\""), "TimeLeftDT=\"\"");
}

TEST(SaveRoad, EverythingPlacedComesBackAndIsWrittenAgainTheSame) {
  StorageProcess service;
  TempFolder prefs;
  std::string uploaded;
  std::int32_t money = 0;
  std::int32_t exp = 0;
  {
    SaveScene game(service.address, prefs.path);
    game.Start();
    PlacementScene& p = *game.place;
    p.house.record->Exp = 7;
    p.cow.record->Profit = 15;
    p.cow.record->objectTemplate->set_Profit(15);
    const engine::DateTime now = game.scene().Now();
    const auto minutes = [](int count) { return engine::TimeSpan::FromMinutes(count); };
    BuildingManager& m = game.manager();
    ASSERT_TRUE(m.Build(*p.bed.record->objectTemplate, {1, 1}));
    ASSERT_TRUE(m.Build(*p.bed.record->objectTemplate, {-1, 1}));
    for (engine::Vec2 bed : {engine::Vec2{1, 1}, engine::Vec2{-1, 1}}) {
      ASSERT_TRUE(m.BuildPlant(*p.crop.record->objectTemplate, bed, now, now + minutes(10),
                               engine::DateTime(0) + minutes(10), now + minutes(5),
                               now + minutes(10), now + minutes(20), "Морковь"));
    }
    ASSERT_TRUE(m.Build(*p.house.record->objectTemplate, {3, -2}, now, now + minutes(1)));
    ASSERT_TRUE(
        m.BuildAnimal(*p.cow.record->objectTemplate, {-3, -2}, now, now + minutes(1), true));
    ASSERT_TRUE(m.Build(*game.flowers.record->objectTemplate, {0.25f, 3.75f}));
    ASSERT_TRUE(m.Build(*game.apple.record->objectTemplate, {-5.5f, 4}));
    Cell::c->Scale(2);
    game.Frames(3);
    // One crop is harvested (it leaves the list), the cow pays its produce.
    game.save->buildables[2]->Collect();
    game.save->buildables[5]->Collect();
    game.Frames(3);
    ASSERT_EQ(game.save->buildables.size(), 7u);
    money = game.stats().Money;
    exp = game.stats().Exp;
    game.scene().SendPause(true);
    uploaded = game.save->saveString;
    ASSERT_EQ(game.transport->To("write_data").size(), 1u);
  }
  SaveScene game(service.address, prefs.path);
  // Placing these pays; bringing them back must not pay again.
  game.place->house.record->Exp = 7;
  game.place->house.record->objectTemplate->set_Profit(5);
  game.place->bed.record->Exp = 1;
  EventRecorder loaded(EventsManager::GameLoadedHandler);
  game.Start();
  ASSERT_EQ(loaded.count(), 1u);
  EXPECT_EQ(game.stats().Money, money);
  EXPECT_EQ(game.stats().Exp, exp);
  EXPECT_EQ(Cell::c->ScaleFactor, 2);
  ASSERT_EQ(game.save->buildables.size(), 7u);
  auto* cow = dynamic_cast<Animal*>(game.save->buildables[4].get());
  ASSERT_NE(cow, nullptr);
  EXPECT_TRUE(cow->Rotated);
  auto* crop = dynamic_cast<Plant*>(game.save->buildables[2].get());
  ASSERT_NE(crop, nullptr);
  EXPECT_EQ(crop->ParentPB.get(), game.save->buildables[1].get());
  EXPECT_EQ(WithoutTimesLeft(game.save->BuildDocument()), WithoutTimesLeft(uploaded));
}

}  // namespace
}  // namespace farm
