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

// A temporary directory of its own for each test. mkdtemp writes the chosen name over the X's in
// place, so it needs a writable string rather than a literal. Each test declares its Folder first,
// so it is destroyed last: the directory goes only after the storage and the client are gone.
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
  // The test made only the outer folder, so Start itself has to create "data" and the database in
  // it before it returns.
  EXPECT_TRUE(fs::exists(folder.path / "data" / "storage.sqlite"));
  const std::string api = storage->baseAddress() + "/api/";
  engine::HttpClient client;
  // The expected text is read from the same clock the service was given, so the machine's own time
  // would not match.
  EXPECT_EQ(client.PostForm(api + "tools/time", {}).Body(), engine::FormatRoundTrip(clock->Now()));
  const std::string token = client.PostForm(api + "user_storage/new_user", {}).Body();
  EXPECT_EQ(
      client.PostForm(api + "user_storage/new_key", {{"token", token}, {"key", "Data"}}).Body(),
      "OK");
}

// A big farm's save passes the body limit a service facing the internet keeps (8 MiB): the
// player's own service takes it, and the copy kept of a save that could not be rebuilt whole
// beside it.
TEST(EmbeddedStorage, TheGamesOwnServiceTakesASaveBeyondAPublicServicesLimitTwice) {
  Folder folder;
  std::string error;
  auto storage = EmbeddedStorage::Start("", (folder.path / "data").string(), nullptr, error);
  ASSERT_NE(storage, nullptr) << error;
  // Lines are added until the size reaches 12 MiB (12,582,912 bytes), half as much again as the 8
  // MiB limit.
  std::string document = "<DATA>\n";
  const std::string line =
      "  <Plant BuildableObject=\"WheatEntry\" PlantedTime=\"14.05.2019 13:40:00\" X=\"-1.5\" />\n";
  while (document.size() < 12 * 1024 * 1024) document += line;
  document += "</DATA>\n";
  const std::string api = storage->baseAddress() + "/api/user_storage/";
  engine::HttpClient client;
  const std::string token = client.PostForm(api + "new_user", {}).Body();
  // Both keys belong to one user, so the second document is stored while the first is still there.
  // A key is made with new_key before write_data fills it.
  for (const char* key : {"Data", "DataKept"}) {
    SCOPED_TRACE(key);
    ASSERT_EQ(client.PostForm(api + "new_key", {{"token", token}, {"key", key}}).Body(), "OK");
    const engine::HttpResult written =
        client.PostForm(api + "write_data", {{"token", token}, {"key", key}, {"data", document}});
    ASSERT_TRUE(written.Ok()) << written.Error();
    EXPECT_NE(written.Body(), "666");
    const engine::HttpResult read =
        client.PostForm(api + "get_data", {{"token", token}, {"key", key}});
    ASSERT_TRUE(read.Ok()) << read.Error();
    // Compared inside EXPECT_TRUE so that a mismatch prints a size and not two texts of 12 MiB.
    EXPECT_TRUE(read.Body() == document) << "read back " << read.Body().size() << " bytes";
  }
}

TEST(EmbeddedStorage, ARemoteServiceIsUsedAsGiven) {
  Folder folder;
  std::string error;
  auto storage = EmbeddedStorage::Start("https://farm.example:3005/",
                                        (folder.path / "data").string(), nullptr, error);
  ASSERT_NE(storage, nullptr) << error;
  // The closing slash is dropped, so that adding "/api/" to the base address gives no double
  // slash.
  EXPECT_EQ(storage->baseAddress(), "https://farm.example:3005");
  EXPECT_EQ(storage->host(), "farm.example");
  EXPECT_FALSE(fs::exists(folder.path / "data"));
  // The host of an IPv6 address comes without the brackets it needs in a URL.
  EXPECT_EQ(EmbeddedStorage::Start("http://[::1]:3005", "", nullptr, error)->host(), "::1");
}

}  // namespace
}  // namespace farm::app
