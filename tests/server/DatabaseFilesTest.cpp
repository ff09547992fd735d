// The database file holds every player's save: it and its side files are the owner's alone,
// and a file made before the pages were made smaller keeps its pages and its saves.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <string>

#include "server/SqliteBackend.hpp"
#include "tests/server/StorageFixture.hpp"

namespace storage::testing {
namespace {

unsigned Mode(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 0777;
}

TEST(DatabaseFilesTest, TheDatabaseItsSideFilesAndNewFoldersAreOwnerOnly) {
  TemporaryFolder folder;
  // The usual umask, which would leave new files readable by every local user.
  const mode_t previous = umask(022);
  const std::string made = folder.Path() + "/farm/saves";
  const std::string path = made + "/storage.sqlite";
  {
    SqliteBackend backend(path);
    auto connection = backend.Connect();
    connection->AddUser("hash");
    KeyWrite write{"hash", "Data", "a saved farm"};
    connection->WriteValues({&write, 1}, Quotas{});
    ASSERT_TRUE(write.written);
    // While a connection is open the write-ahead log and its index are on disk.
    for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
      EXPECT_EQ(Mode(file), 0600u) << file;
    }
  }
  umask(previous);
  EXPECT_EQ(Mode(folder.Path() + "/farm"), 0700u);
  EXPECT_EQ(Mode(made), 0700u);
}

// The page size of the database file at `path`, read through a connection of its own.
int PageSize(const std::string& path) {
  sqlite3* db = nullptr;
  int size = 0;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &statement, nullptr);
    if (statement && sqlite3_step(statement) == SQLITE_ROW) size = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return size;
}

// Makes an empty database file in WAL mode on pages of `page_size` bytes, as an older service
// left it before it first made its tables.
void MakeEmptyDatabase(const std::string& path, int page_size) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const std::string sql =
      "PRAGMA page_size=" + std::to_string(page_size) + "; PRAGMA journal_mode=WAL;";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST(DatabaseFilesTest, ANewFileTakesSmallPagesAndAnOlderFileKeepsItsOwnAndItsSaves) {
  TemporaryFolder folder;
  const std::string fresh = folder.Path() + "/fresh.sqlite";
  const std::string older = folder.Path() + "/older.sqlite";
  MakeEmptyDatabase(older, 4096);
  const std::string save(10 * 1024 + 300, 's');
  for (int start = 0; start < 3; ++start) {
    for (const std::string& path : {fresh, older}) {
      SqliteBackend backend(path);
      auto connection = backend.Connect();
      const std::string key = "Data" + std::to_string(start);
      const std::string value = save + key;
      connection->AddUser("hash");
      KeyWrite write{"hash", key, value};
      connection->WriteValues({&write, 1}, Quotas{});
      ASSERT_TRUE(write.written) << path;
      // Every save of every start so far is there, whole.
      for (int earlier = 0; earlier <= start; ++earlier) {
        const std::string stored = "Data" + std::to_string(earlier);
        EXPECT_EQ(connection->ReadValue("hash", stored).value, save + stored) << path;
      }
    }
  }
  EXPECT_EQ(PageSize(fresh), 2048);
  EXPECT_EQ(PageSize(older), 4096);
}

}  // namespace
}  // namespace storage::testing
