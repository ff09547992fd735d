// A group of writes on each database: one transaction in which a refused write stores nothing
// and leaves the others be, the last write to a key wins, and a failed group stores nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/StorageBackend.hpp"
#include "server/Tokens.hpp"
#include "tests/server/StorageFixture.hpp"
#include "tests/server/TestPostgres.hpp"

namespace storage::testing {
namespace {

class WriteGroupTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    std::string url = "sqlite:" + folder_.Path() + "/storage.sqlite";
    if (GetParam() == Backend::Postgres) {
      ASSERT_NO_THROW(url = PostgresUrl());
    }
    backend_ = OpenBackend(url);
    db_ = backend_->Connect();
    db_->AddUser(known_);
  }

  TemporaryFolder folder_;
  std::unique_ptr<StorageBackend> backend_;
  std::unique_ptr<StorageConnection> db_;
  // Fresh hashes for every run, since the PostgreSQL server outlives a test.
  const std::string known_ = HashToken(NewToken());
  const std::string unknown_ = HashToken(NewToken());
};

TEST_P(WriteGroupTest, RefusedWritesStoreNothingAndTheRestOfTheGroupCommits) {
  Quotas quotas;
  quotas.bytes_per_token = 64;
  // A write holds views: the texts it names must outlive it.
  const std::string big(100, 'b');
  std::vector<KeyWrite> group = {
      {known_, "Data", "first"},  {unknown_, "Data", "nobody's"}, {known_, "Big", big},
      {known_, "Data", "second"}, {known_, "Other", "kept"},
  };
  db_->WriteValues(group, quotas);
  std::vector<bool> written;
  for (const KeyWrite& write : group) written.push_back(write.written);
  EXPECT_EQ(written, (std::vector<bool>{true, false, false, true, true}));
  EXPECT_EQ(db_->ReadValue(known_, "Data").value, "second");
  EXPECT_EQ(db_->ReadValue(known_, "Other").value, "kept");
  EXPECT_FALSE(db_->ReadValue(known_, "Big").exists);
  EXPECT_FALSE(db_->ReadValue(unknown_, "Data").exists);
}

// PostgreSQL refuses a key too long for its index, which fails the statement and with it the
// whole group (SQLite takes keys of any length).
class PostgresWriteGroupTest : public WriteGroupTest {};

TEST_P(PostgresWriteGroupTest, AGroupThatFailsStoresNoneAndTheConnectionGoesOn) {
  const std::string long_key(1 << 20, 'k');
  // The writes after the failing one were sent with it (one round trip for the group).
  std::vector<KeyWrite> group = {{known_, "Data", "lost"},
                                 {known_, long_key, "too long a key"},
                                 {known_, "Other", "lost too"}};
  EXPECT_THROW(db_->WriteValues(group, Quotas{SIZE_MAX, SIZE_MAX}), StorageError);
  for (const KeyWrite& write : group) EXPECT_FALSE(write.written);
  EXPECT_FALSE(db_->ReadValue(known_, "Data").exists);
  EXPECT_FALSE(db_->ReadValue(known_, "Other").exists);
  EXPECT_TRUE(db_->IsUsable());
  std::vector<KeyWrite> next = {{known_, "Data", "after"}};
  db_->WriteValues(next, Quotas{});
  EXPECT_EQ(db_->ReadValue(known_, "Data").value, "after");
}

INSTANTIATE_TEST_SUITE_P(Backends, PostgresWriteGroupTest, ::testing::Values(Backend::Postgres),
                         BackendName);

INSTANTIATE_TEST_SUITE_P(Backends, WriteGroupTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace storage::testing
