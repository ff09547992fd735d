// Where the program saves: its own storage service in the data folder, telling the game's
// time, or the remote service it was given, untouched.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "app/EmbeddedStorage.hpp"
#include "engine/platform/HttpClient.hpp"
#include "engine/time/DateTimeText.hpp"
#include "engine/time/SimulatedClock.hpp"

namespace farm::app {
namespace {

namespace fs = std::filesystem;

struct Folder {
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "farm_embedded_XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Folder() { fs::remove_all(path); }
  fs::path path;
};

TEST(EmbeddedStorage, TheGamesOwnServiceKeepsItsDatabaseInTheDataFolderAndTellsTheGamesTime) {
  Folder folder;
  auto clock = std::make_shared<engine::SimulatedClock>();
  clock->Set(engine::DateTime(2020, 2, 29, 23, 59, 30, 0, engine::DateTimeKind::Local));
  std::string error;
  auto storage = EmbeddedStorage::Start("", (folder.path / "data").string(), clock, error);
  ASSERT_NE(storage, nullptr) << error;
  EXPECT_EQ(storage->host(), "127.0.0.1");
  EXPECT_TRUE(fs::exists(folder.path / "data" / "storage.sqlite"));
  const std::string api = storage->baseAddress() + "/api/";
  engine::HttpClient client;
  EXPECT_EQ(client.PostForm(api + "tools/time", {}).Body(), engine::FormatRoundTrip(clock->Now()));
  const std::string token = client.PostForm(api + "user_storage/new_user", {}).Body();
  EXPECT_EQ(
      client.PostForm(api + "user_storage/new_key", {{"token", token}, {"key", "Data"}}).Body(),
      "OK");
}

TEST(EmbeddedStorage, ARemoteServiceIsUsedAsGiven) {
  Folder folder;
  std::string error;
  auto storage = EmbeddedStorage::Start("https://farm.example:3005/",
                                        (folder.path / "data").string(), nullptr, error);
  ASSERT_NE(storage, nullptr) << error;
  EXPECT_EQ(storage->baseAddress(), "https://farm.example:3005");
  EXPECT_EQ(storage->host(), "farm.example");
  EXPECT_FALSE(fs::exists(folder.path / "data"));
  EXPECT_EQ(EmbeddedStorage::Start("http://[::1]:3005", "", nullptr, error)->host(), "::1");
}

}  // namespace
}  // namespace farm::app
