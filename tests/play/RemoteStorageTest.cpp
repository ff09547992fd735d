// The game pointed at a farm-storage program of its own with --storage: it saves there, not in
// its data folder, and the next start brings the farm back from there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/play/PlayRun.hpp"
#include "tests/server/StorageProgram.hpp"

namespace farm::play {
namespace {

namespace fs = std::filesystem;

TEST(RemoteStorage, TheGameSavesToTheServiceItIsGivenAndComesBackFromIt) {
  const fs::path dir = fs::temp_directory_path() / ("farm_remote_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  storage::testing::StorageProgram service("sqlite:" + (dir / "service.sqlite").string(),
                                           (dir / "service.log").string());
  const std::string storage = "--storage http://127.0.0.1:" + std::to_string(service.Port());
  const fs::path data = dir / "data";
  {
    PlayRun first("tests/play/data/test_farm.json", "tests/play/scripts/place_bed.json", data,
                  storage);
    ASSERT_TRUE(first.ok()) << first.failure();
    ASSERT_EQ(first.OfKind("placed.json", "PlantBase").size(), 1u);
    EXPECT_EQ(first.Dump("placed.json")["persistence"]["token"], true);
  }
  EXPECT_FALSE(fs::exists(data / "storage.sqlite"));
  PlayRun second("tests/play/data/test_farm.json", "tests/play/scripts/restore.json", data,
                 storage);
  ASSERT_TRUE(second.ok()) << second.failure();
  EXPECT_EQ(second.Dump("restored.json")["persistence"]["loaded"], true);
  const auto beds = second.OfKind("restored.json", "PlantBase");
  ASSERT_EQ(beds.size(), 1u);
  EXPECT_EQ(beds[0]["record"], "BedEntry");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace farm::play
