// The SQLite backend's log writes gathered until each commit's sync: commits larger than
// SQLite's page cache (frames written, read back and rewritten before the commit) read back
// whole on other connections and after restarts, and a commit whose gathered frames the file
// can't take fails as a whole, leaving the last committed values and the database usable.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/GatheringVfs.hpp"
#include "server/SqliteBackend.hpp"
#include "server/Tokens.hpp"
#include "tests/server/StorageFixture.hpp"

namespace storage::testing {
namespace {

// A value of `size` bytes that differs from every other (round, index) pair at every
// kilobyte, so a frame read back from the wrong place shows.
std::string Value(int round, int index, std::size_t size) {
  std::string value(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    value[i] = static_cast<char>((i / 1024 * 31 + static_cast<std::size_t>(round) * 7 +
                                  static_cast<std::size_t>(index) * 13 + i) %
                                 251);
  }
  return value;
}

// Writes `count` values of `size` bytes for `user` in one group; returns how many were stored.
int WriteGroup(StorageConnection& db, const std::string& user, int round, int count,
               std::size_t size) {
  std::vector<std::string> keys;
  std::vector<std::string> values;
  for (int i = 0; i < count; ++i) {
    keys.push_back("Key" + std::to_string(i));
    values.push_back(Value(round, i, size));
  }
  std::vector<KeyWrite> group;
  for (int i = 0; i < count; ++i) group.push_back({user, keys[i], values[i]});
  db.WriteValues(group, Quotas{1000, 1024 * 1024 * 1024});
  int written = 0;
  for (const KeyWrite& write : group) written += write.written;
  return written;
}

// The first key that does not hold its value of `round`, or "" when all do.
std::string FirstWrongKey(StorageConnection& db, const std::string& user, int round, int count,
                          std::size_t size) {
  for (int i = 0; i < count; ++i) {
    const std::string key = "Key" + std::to_string(i);
    const StoredValue stored = db.ReadValue(user, key);
    if (!stored.value || *stored.value != Value(round, i, size)) return key;
  }
  return "";
}

// A database opened through SQLite's own layer (`vfs` null) or through the gathering one.
class Database {
 public:
  Database(const std::string& path, const char* vfs) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, vfs) != SQLITE_OK) Fail("open");
    Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL");
  }
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void Execute(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql.c_str());
  }
  void Put(int key, const std::string& value) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO t VALUES (?1, ?2)", -1, &statement, nullptr);
    sqlite3_bind_int(statement, 1, key);
    sqlite3_bind_blob(statement, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    const int step = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE) Fail("put");
  }
  std::string Get(int key) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, "SELECT v FROM t WHERE k = ?1", -1, &statement, nullptr);
    sqlite3_bind_int(statement, 1, key);
    std::string value = "(none)";
    if (sqlite3_step(statement) == SQLITE_ROW) {
      value.assign(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                   static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    return value;
  }
  std::string IntegrityCheck() {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &statement, nullptr);
    std::string result;
    if (sqlite3_step(statement) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return result;
  }

 private:
  [[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db_));
  }
  sqlite3* db_ = nullptr;
};

TEST(GatheringVfsTest, TransactionsThatOutgrowATinyCacheAreReadWholeThroughSqlitesOwnLayer) {
  ASSERT_NE(GatheringVfs(), nullptr);
  // Eight pages of cache: a transaction's pages go to the log long before its commit, are
  // read back from it, changed again and their frames written over; few keys changed many
  // times write over frames that are still gathered, and the commit reads them back to sum
  // them again.
  struct Case {
    int keys;
    int passes;
  };
  for (const Case& shape : {Case{64, 3}, Case{12, 20}}) {
    SCOPED_TRACE(std::to_string(shape.keys) + " keys, " + std::to_string(shape.passes) + " passes");
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/gathered.sqlite";
    constexpr std::size_t kSize = 3000;
    Database writer(path, GatheringVfs());
    writer.Execute("PRAGMA cache_size=8; CREATE TABLE t (k INTEGER PRIMARY KEY, v BLOB)");
    for (int round = 0; round < 3; ++round) {
      writer.Execute("BEGIN");
      for (int pass = 0; pass < shape.passes; ++pass) {
        for (int key = 0; key < shape.keys; ++key) {
          writer.Put(key, Value(round * shape.passes + pass, key, kSize));
        }
      }
      writer.Execute("COMMIT");
      // SQLite's own layer reads what reached the file.
      Database reader(path, nullptr);
      EXPECT_EQ(reader.IntegrityCheck(), "ok") << "round " << round;
      int wrong = 0;
      for (int key = 0; key < shape.keys; ++key) {
        wrong += reader.Get(key) != Value(round * shape.passes + shape.passes - 1, key, kSize);
      }
      EXPECT_EQ(wrong, 0) << "round " << round;
    }
  }
}

TEST(GatheringVfsTest, CommitsLargerThanThePageCacheReadBackWholeOnOtherConnectionsAndRestarts) {
  TemporaryFolder folder;
  const std::string path = folder.Path() + "/storage.sqlite";
  const std::string user = HashToken(NewToken());
  // 12 MiB a commit against SQLite's 2 MB cache: frames go to the log before the commit, are
  // read back, and rewritten when a later write of the group changes their pages again.
  constexpr int kKeys = 12;
  constexpr std::size_t kSize = 1024 * 1024;
  for (int round = 0; round < 3; ++round) {
    SqliteBackend backend(path);
    auto writer = backend.Connect();
    auto reader = backend.Connect();
    if (round == 0) writer->AddUser(user);
    if (round > 0) {
      EXPECT_EQ(FirstWrongKey(*reader, user, round - 1, kKeys, kSize), "")
          << "after restart " << round;
    }
    ASSERT_EQ(WriteGroup(*writer, user, round, kKeys, kSize), kKeys);
    EXPECT_EQ(FirstWrongKey(*reader, user, round, kKeys, kSize), "") << "round " << round;
    // Small saves too, the service's usual case: many frames gathered into few writes.
    const std::string small_user = HashToken(NewToken());
    writer->AddUser(small_user);
    ASSERT_EQ(WriteGroup(*writer, small_user, round, 64, 10 * 1024), 64);
    EXPECT_EQ(FirstWrongKey(*reader, small_user, round, 64, 10 * 1024), "");
  }
}

// Run in a child of its own: the limit on file sizes holds for the whole process.
[[noreturn]] void FailACommitTheFileCannotTake(const std::string& path) {
  const auto fail = [](const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::_Exit(1);
  };
  signal(SIGXFSZ, SIG_IGN);
  const std::string user = HashToken(NewToken());
  {
    SqliteBackend backend(path);
    auto db = backend.Connect();
    db->AddUser(user);
    if (WriteGroup(*db, user, 0, 4, 10 * 1024) != 4) fail("the first group was not stored");

    namespace fs = std::filesystem;
    const auto log_size = static_cast<rlim_t>(fs::file_size(path + "-wal"));
    const auto file_size = static_cast<rlim_t>(fs::file_size(path));
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit unlimited = limit;
    // Room for a few pages more, not for the next group's 1 MiB (which SQLite's cache holds
    // until the commit: its frames meet the file at the commit's sync alone).
    limit.rlim_cur = std::max(log_size, file_size) + 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    bool failed = false;
    try {
      WriteGroup(*db, user, 1, 4, 256 * 1024);
    } catch (const StorageError&) {
      failed = true;
    }
    setrlimit(RLIMIT_FSIZE, &unlimited);
    if (!failed) fail("a commit the file could not take was reported done");
    if (!FirstWrongKey(*db, user, 0, 4, 10 * 1024).empty())
      fail("the failed commit changed values");

    if (WriteGroup(*db, user, 2, 4, 1024 * 1024) != 4) fail("the next group was not stored");
    if (!FirstWrongKey(*db, user, 2, 4, 1024 * 1024).empty()) fail("the next group reads wrong");
  }
  SqliteBackend reopened(path);
  if (!FirstWrongKey(*reopened.Connect(), user, 2, 4, 1024 * 1024).empty()) {
    fail("the next group reads wrong after a restart");
  }
  std::_Exit(0);
}

TEST(GatheringVfsTest, ACommitWhoseLogWriteFailsIsAFailureAndTheDatabaseGoesOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TemporaryFolder folder;
  const std::string path = folder.Path() + "/storage.sqlite";
  EXPECT_EXIT(FailACommitTheFileCannotTake(path), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace storage::testing
