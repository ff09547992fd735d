// Saves that wait for their group's commit on the real service, over HTTP: none is answered
// before its commit is done, each answer reaches the connection that sent its save while
// other connections of the group close and new ones come, and a commit that fails is the
// answer of every save waiting for it while the service goes on.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/SqliteBackend.hpp"
#include "server/StorageServer.hpp"
#include "tests/server/RawConnection.hpp"
#include "tests/server/StorageFixture.hpp"

namespace storage::testing {
namespace {

using namespace std::chrono_literals;

// SQLite whose commits wait while the gate is shut, and fail while `failing` is set.
class GatedBackend final : public StorageBackend {
 public:
  explicit GatedBackend(const std::string& path) : sqlite_(path) {}
  std::unique_ptr<StorageConnection> Connect() override;
  std::string Describe() const override { return "gated " + sqlite_.Describe(); }
  bool ReadsAtOnce() const override { return sqlite_.ReadsAtOnce(); }

  void Open() {
    std::lock_guard lock(mutex);
    shut = false;
    changed.notify_all();
  }
  void WaitForCommitsBegun(int count) {
    while (commits_begun < count) std::this_thread::sleep_for(1ms);
  }

  SqliteBackend sqlite_;
  std::mutex mutex;
  std::condition_variable changed;
  bool shut = true;
  std::atomic<bool> failing = false;
  std::atomic<int> commits_begun = 0;
  std::atomic<int> commits_done = 0;
};

class GatedConnection final : public StorageConnection {
 public:
  GatedConnection(GatedBackend& backend, std::unique_ptr<StorageConnection> sqlite)
      : backend_(backend), sqlite_(std::move(sqlite)) {}

  void AddUser(std::string_view token_hash) override { sqlite_->AddUser(token_hash); }
  bool HasUser(std::string_view token_hash) override { return sqlite_->HasUser(token_hash); }
  bool CreateKey(std::string_view token_hash, std::string_view key, const Quotas& quotas) override {
    return sqlite_->CreateKey(token_hash, key, quotas);
  }
  StoredValue ReadValue(std::string_view token_hash, std::string_view key) override {
    return sqlite_->ReadValue(token_hash, key);
  }
  void ReadValues(std::span<KeyRead> reads, std::optional<ReadRoom> room) override {
    sqlite_->ReadValues(reads, room);
  }
  void WriteValues(std::span<KeyWrite> writes, const Quotas& quotas) override {
    ++backend_.commits_begun;
    {
      std::unique_lock lock(backend_.mutex);
      backend_.changed.wait(lock, [&] { return !backend_.shut; });
    }
    if (backend_.failing) throw StorageError("disk full");
    sqlite_->WriteValues(writes, quotas);
    ++backend_.commits_done;
  }
  bool RemoveKey(std::string_view token_hash, std::string_view key) override {
    return sqlite_->RemoveKey(token_hash, key);
  }

 private:
  GatedBackend& backend_;
  std::unique_ptr<StorageConnection> sqlite_;
};

std::unique_ptr<StorageConnection> GatedBackend::Connect() {
  return std::make_unique<GatedConnection>(*this, sqlite_.Connect());
}

// A save the service answers and then closes the connection after.
std::string SaveRequest(const std::string& token, const std::string& key, const std::string& data) {
  const std::string body = httplib::detail::params_to_query_str(
      httplib::Params{{"token", token}, {"key", key}, {"data", data}});
  return "POST /api/user_storage/write_data HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The body of the one answer a connection got before the service closed it ("" when it got
// none, or more than one).
std::string OnlyAnswer(RawConnection& connection) {
  const std::string received = connection.ReceiveAll();
  const std::size_t head_end = received.find("\r\n\r\n");
  if (received.rfind("HTTP/1.1 200 ", 0) != 0 || head_end == std::string::npos ||
      received.find("HTTP/1.1", 1) != std::string::npos) {
    return "";
  }
  return received.substr(head_end + 4);
}

class WaitingSavesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<GatedBackend>(folder_.Path() + "/storage.sqlite");
    backend_ = backend.get();
    ServerOptions options;
    options.port = 0;
    options.threads = 4;
    options.event_loops = 2;
    options.log = [](const std::string&) {};
    server_ = std::make_unique<StorageServer>(std::move(backend), options);
    port_ = server_->Start();
  }

  std::string NewToken() {
    httplib::Client client("127.0.0.1", port_);
    const auto issued =
        client.Post("/api/user_storage/new_user", "", "application/x-www-form-urlencoded");
    return issued && issued->status == 200 ? issued->body : "";
  }
  std::string Stored(const std::string& token, const std::string& key) {
    httplib::Client client("127.0.0.1", port_);
    const auto read =
        client.Post("/api/user_storage/get_data", httplib::Params{{"token", token}, {"key", key}});
    return read ? read->body : "no answer";
  }
  // Sends a save on a connection of its own.
  std::unique_ptr<RawConnection> Send(const std::string& token, const std::string& key,
                                      const std::string& data) {
    auto connection = std::make_unique<RawConnection>(port_);
    connection->Send(SaveRequest(token, key, data));
    return connection;
  }

  TemporaryFolder folder_;
  GatedBackend* backend_ = nullptr;
  std::unique_ptr<StorageServer> server_;
  int port_ = 0;
};

TEST_F(WaitingSavesTest, EachAnswerComesAfterItsCommitToItsOwnConnectionWhileOthersClose) {
  const std::string token = NewToken();
  ASSERT_FALSE(token.empty());
  // The first save's commit waits at the gate; every save after it gathers for the next.
  auto first = Send(token, "First", "the first save");
  backend_->WaitForCommitsBegun(1);
  std::vector<std::unique_ptr<RawConnection>> leaving;
  for (int i = 0; i < 6; ++i) {
    leaving.push_back(Send(token, "Left" + std::to_string(i), std::string(3000, 'l')));
  }
  // Saves of a player whose token the service never gave are refused in the same group.
  std::vector<std::unique_ptr<RawConnection>> staying;
  for (int i = 0; i < 8; ++i) {
    const bool known = i % 2 == 0;
    staying.push_back(Send(known ? token : "unknown" + std::to_string(i),
                           "Stay" + std::to_string(i), "save " + std::to_string(i)));
    if (i == 3) {
      // Half of the group's connections close before their answers, and new ones come
      // after them.
      std::this_thread::sleep_for(100ms);
      leaving.clear();
    }
  }
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(backend_->commits_done, 0);
  backend_->Open();
  EXPECT_EQ(OnlyAnswer(*first), "OK");
  EXPECT_GE(backend_->commits_done, 1) << "the answer came before its commit was done";
  for (int i = 0; i < 8; ++i) {
    const bool known = i % 2 == 0;
    EXPECT_EQ(OnlyAnswer(*staying[static_cast<std::size_t>(i)]), known ? "OK" : "666")
        << "save " << i;
  }
  EXPECT_EQ(Stored(token, "First"), "the first save");
  for (int i = 0; i < 8; i += 2) {
    EXPECT_EQ(Stored(token, "Stay" + std::to_string(i)), "save " + std::to_string(i));
  }
}

TEST_F(WaitingSavesTest, AFailedCommitIsTheAnswerOfEverySaveWaitingForItAndTheServiceGoesOn) {
  const std::string token = NewToken();
  ASSERT_FALSE(token.empty());
  auto kept = Send(token, "Data", "kept");
  backend_->WaitForCommitsBegun(1);
  backend_->Open();
  ASSERT_EQ(OnlyAnswer(*kept), "OK");

  // Every save of the failing commits waits at the gate, then each hears of the failure.
  {
    std::lock_guard lock(backend_->mutex);
    backend_->shut = true;
  }
  backend_->failing = true;
  const int begun = backend_->commits_begun;
  auto holder = Send(token, "Data", "lost 0");
  backend_->WaitForCommitsBegun(begun + 1);
  std::vector<std::unique_ptr<RawConnection>> waiting;
  for (int i = 1; i <= 6; ++i) waiting.push_back(Send(token, "Data", "lost " + std::to_string(i)));
  std::this_thread::sleep_for(200ms);
  backend_->Open();
  EXPECT_EQ(OnlyAnswer(*holder), "666");
  for (auto& connection : waiting) EXPECT_EQ(OnlyAnswer(*connection), "666");
  EXPECT_EQ(Stored(token, "Data"), "kept");

  backend_->failing = false;
  auto next = Send(token, "Data", "after the failure");
  EXPECT_EQ(OnlyAnswer(*next), "OK");
  EXPECT_EQ(Stored(token, "Data"), "after the failure");
}

}  // namespace
}  // namespace storage::testing
