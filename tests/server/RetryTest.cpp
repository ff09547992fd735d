// A database connection lost in the middle of a request: the service runs the operation once
// more on a fresh connection, and the client's answer matches what the database holds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/SimulatedClock.hpp"
#include "server/ConnectionPool.hpp"
#include "server/SqliteBackend.hpp"
#include "server/StorageService.hpp"
#include "server/Tokens.hpp"
#include "tests/server/StorageFixture.hpp"

namespace storage::testing {
namespace {

// Where the next operation loses its connection: before its statement reaches the database,
// or after it committed but before the answer came back.
enum class Loss { None, BeforeCommit, AfterCommit };

// SQLite connections that lose themselves on request.
class FlakyBackend final : public StorageBackend {
 public:
  explicit FlakyBackend(const std::string& path) : real_(path) {}

  std::unique_ptr<StorageConnection> Connect() override;
  std::string Describe() const override { return "flaky " + real_.Describe(); }

  // Set by a test and used up by the next operation on any connection of this backend.
  Loss next_loss = Loss::None;
  // Counts each Connect, including those a test makes itself.
  int connections_opened = 0;

 private:
  SqliteBackend real_;
};

// Passes each operation to a real connection, between a call of Before and one of After. Before
// moves the planned loss into loss_, because the backend's own field is already cleared by the
// time After needs it. Once lost, the connection reports itself unusable for good.
class FlakyConnection final : public StorageConnection {
 public:
  FlakyConnection(FlakyBackend& backend, std::unique_ptr<StorageConnection> real)
      : backend_(backend), real_(std::move(real)) {}

  void AddUser(std::string_view token_hash) override {
    Before();
    real_->AddUser(token_hash);
    After();
  }
  bool HasUser(std::string_view token_hash) override {
    Before();
    const bool has = real_->HasUser(token_hash);
    After();
    return has;
  }
  bool CreateKey(std::string_view token_hash, std::string_view key, const Quotas& quotas) override {
    Before();
    // If After throws, this result is lost although the key is already committed, so a repeat of
    // the call meets a key that exists.
    const bool created = real_->CreateKey(token_hash, key, quotas);
    After();
    return created;
  }
  StoredValue ReadValue(std::string_view token_hash, std::string_view key) override {
    Before();
    StoredValue stored = real_->ReadValue(token_hash, key);
    After();
    return stored;
  }
  void WriteValues(std::span<KeyWrite> writes, const Quotas& quotas) override {
    Before();
    real_->WriteValues(writes, quotas);
    After();
  }
  bool RemoveKey(std::string_view token_hash, std::string_view key) override {
    Before();
    const bool removed = real_->RemoveKey(token_hash, key);
    After();
    return removed;
  }
  bool IsUsable() const override { return !lost_; }

 private:
  void Before() {
    // Taking and clearing the loss in one step limits it to a single operation. Otherwise the
    // repeat on a fresh connection would be lost as well.
    loss_ = std::exchange(backend_.next_loss, Loss::None);
    if (loss_ == Loss::BeforeCommit) Lose();
  }
  void After() {
    if (loss_ == Loss::AfterCommit) Lose();
  }
  [[noreturn]] void Lose() {
    // Set before the throw, so whoever catches the error already finds IsUsable false. The
    // exception type alone doesn't tell a lost connection from a failed statement.
    lost_ = true;
    throw StorageError("server closed the connection unexpectedly");
  }

  // A reference, so the backend must outlive its connections.
  FlakyBackend& backend_;
  std::unique_ptr<StorageConnection> real_;
  Loss loss_ = Loss::None;
  bool lost_ = false;
};

std::unique_ptr<StorageConnection> FlakyBackend::Connect() {
  ++connections_opened;
  return std::make_unique<FlakyConnection>(*this, real_.Connect());
}

class RetryTest : public ::testing::Test {
 protected:
  std::string Path() const { return folder_.Path() + "/storage.sqlite"; }

  // How many tokens the database accepts, read from the file itself.
  int IssuedTokens() const {
    // A handle apart from the service's connections sees only committed rows.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM storage_users", -1, &statement, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const int count = sqlite3_column_int(statement, 0);
    // The statement has to go first: sqlite3_close refuses to close a handle that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
  }

  // Members are destroyed in reverse order, so the service goes before the backend it uses, and
  // the folder with the database file goes last.
  TemporaryFolder folder_;
  FlakyBackend backend_{Path()};
  engine::SimulatedClock clock_;
  StorageService service_{backend_, 2, clock_, nullptr};
};

TEST_F(RetryTest, ANewUserWhoseConnectionIsLostGetsTheOneTokenTheDatabaseHolds) {
  // Lost before the commit, the first attempt adds no row and the second adds one. Lost after it,
  // the first has added the row and the second must not add another. Either way the count grows by
  // exactly 1.
  for (const Loss loss : {Loss::BeforeCommit, Loss::AfterCommit}) {
    const int before = IssuedTokens();
    backend_.next_loss = loss;
    const Answer answer = service_.NewUser();
    EXPECT_EQ(answer.status, 200);
    ASSERT_NE(answer.body, kFailureText);
    EXPECT_EQ(IssuedTokens(), before + 1) << "no second token the client never saw";
    // The loss was used up by NewUser, so this new connection answers undisturbed.
    EXPECT_TRUE(backend_.Connect()->HasUser(HashToken(answer.body)));
  }
}

TEST_F(RetryTest, KeyedRequestsWhoseConnectionIsLostLeaveWhatTheyAnswered) {
  const std::string token = service_.NewUser().body;
  const auto form = [&](std::vector<std::pair<std::string, std::string>> extra) {
    Form fields = {{"token", token}, {"key", "Data"}};
    for (auto& [name, value] : extra) fields[name] = value;
    return fields;
  };
  for (const Loss loss : {Loss::BeforeCommit, Loss::AfterCommit}) {
    SCOPED_TRACE(loss == Loss::BeforeCommit ? "lost before the commit" : "lost after the commit");

    // Each request uses up one loss, so it is set again before every request that should suffer
    // one. The plain GetData calls in between run without a loss and show what the database really
    // holds.
    backend_.next_loss = loss;
    EXPECT_EQ(service_.NewKey(form({})).body, kDoneText);
    EXPECT_EQ(service_.GetData(form({})).body, "");

    backend_.next_loss = loss;
    EXPECT_EQ(service_.WriteData(form({{"data", "farm"}})).body, kDoneText);
    backend_.next_loss = loss;
    EXPECT_EQ(service_.GetData(form({})).body, "farm");

    // After a committed removal the repeat finds no key, yet the client must still be told it is
    // done. The removal also lets the next round start without the key.
    backend_.next_loss = loss;
    EXPECT_EQ(service_.RemoveKey(form({})).body, kDoneText);
    EXPECT_EQ(service_.GetData(form({})).body, kInvalidTokenText);
  }
}

TEST(ConnectionPoolTest, AConnectionComesBackToThePoolWhateverTheOperationThrows) {
  TemporaryFolder folder;
  FlakyBackend backend(folder.Path() + "/storage.sqlite");
  ConnectionPool pool(backend, 2);
  // Neither exception comes from Lose, so the connection stays usable and can serve the next
  // operation. If a failure kept it out of the pool, the next Run would need a second one and the
  // count below would be 2.
  EXPECT_THROW(pool.Run([](StorageConnection&) -> bool { throw std::runtime_error("no memory"); }),
               std::runtime_error);
  EXPECT_THROW(pool.Run([](StorageConnection&) -> bool { throw StorageError("constraint"); }),
               StorageError);
  EXPECT_FALSE(pool.Run([](StorageConnection& db) { return db.HasUser("nobody"); }));
  EXPECT_EQ(backend.connections_opened, 1) << "one connection, handed back after each failure";
}

}  // namespace
}  // namespace storage::testing
