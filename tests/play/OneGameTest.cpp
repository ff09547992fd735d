// Two programs on one data folder: the second one, started while the first plays, says the
// game is already open and touches nothing (no download, no save, no preferences); once the
// first has quit, the next start plays the farm the first one left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "tests/play/PlayRun.hpp"

namespace farm::play {
namespace {

namespace fs = std::filesystem;

bool ShowsText(const nlohmann::json& dump, const std::string& text) {
  for (const nlohmann::json& widget : dump["widgets"]) {
    if (widget.value("text", "") == text) return true;
  }
  return false;
}

TEST(OneGame, ASecondProgramOnTheSameDataWaitsAndTheNextStartTakesOver) {
  const fs::path data = fs::temp_directory_path() / ("farm_one_game_" + std::to_string(getpid()));
  fs::remove_all(data);
  std::unique_ptr<PlayRun> first;
  std::thread playing([&] {
    first = std::make_unique<PlayRun>("", "tests/play/scripts/one_game_first.json", data);
  });
  // The first game holds the lock from its start, and has stored its new player's token a
  // second later; its bed and its wait take many seconds more.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (FileText(data / "preferences.json").find("Token") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::string preferences_before = FileText(data / "preferences.json");
  PlayRun second("", "tests/play/scripts/one_game_second.json", data);
  const std::string preferences_after = FileText(data / "preferences.json");
  playing.join();

  ASSERT_TRUE(first->ok()) << first->failure();
  ASSERT_TRUE(second.ok()) << second.failure();
  const nlohmann::json waiting = second.Dump("01_other_game.json");
  EXPECT_EQ(waiting["persistence"]["otherGame"], true);
  EXPECT_EQ(waiting["persistence"]["loaded"], false);
  EXPECT_EQ(waiting["persistence"]["token"], false);
  EXPECT_EQ(waiting["persistence"]["uploads"], 0);
  EXPECT_EQ(waiting["hud"]["otherGame"], true);
  EXPECT_EQ(waiting["hud"]["loading"], 1.0) << "the loading screen stays over the farm";
  EXPECT_TRUE(ShowsText(waiting, "Игра уже открыта в другом окне"));
  EXPECT_TRUE(second.OfKind("01_other_game.json", "PlantBase").empty());
  EXPECT_EQ(second.failure().find("SaveTo Server"), std::string::npos) << "it never saved";
  EXPECT_EQ(preferences_after, preferences_before);
  // The first game played on undisturbed.
  EXPECT_EQ(first->Dump("02_end.json")["persistence"]["otherGame"], false);
  EXPECT_EQ(first->OfKind("02_end.json", "PlantBase").size(), 1u);

  PlayRun next("", "tests/play/scripts/restore.json", data);
  ASSERT_TRUE(next.ok()) << next.failure();
  EXPECT_EQ(next.Dump("restored.json")["persistence"]["otherGame"], false);
  EXPECT_EQ(next.Dump("restored.json")["persistence"]["loaded"], true);
  const auto beds = next.OfKind("restored.json", "PlantBase");
  ASSERT_EQ(beds.size(), 1u);
  EXPECT_EQ(beds[0]["record"], "BedEntry");
  first.reset();
  fs::remove_all(data);
}

}  // namespace
}  // namespace farm::play
