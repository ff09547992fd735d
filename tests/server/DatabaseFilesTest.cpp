// The database file holds every player's save: it and its side files are the owner's alone.
#include <gtest/gtest.h>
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

}  // namespace
}  // namespace storage::testing
