// Writes that arrive while a commit is under way share the next commit, and none returns
// before the commit that holds it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/ConnectionPool.hpp"
#include "server/GroupCommit.hpp"

namespace storage::testing {
namespace {

// Remembers the size of each committed group; the first commit waits until it is let go.
class RecordingBackend final : public StorageBackend {
 public:
  // Only declared here, because the body needs RecordingConnection, which is defined further down
  // and itself refers to this class.
  std::unique_ptr<StorageConnection> Connect() override;
  std::string Describe() const override { return "recording"; }

  // The flag is never set back, so this opens the gate for good: the commit held in WriteValues
  // goes on and later ones pass without waiting. Calling it before any write makes a test run with
  // no hold at all.
  void LetFirstCommitGo() {
    std::lock_guard lock(mutex);
    first_may_commit = true;
    changed.notify_all();
  }

  // Held by the connection while it reads or changes the fields below, and by the wait for
  // first_may_commit. Tests look at groups and values without it once the writes concerned have
  // been joined or told.
  std::mutex mutex;
  std::condition_variable changed;
  bool first_may_commit = false;
  bool fail_next = false;
  // Atomic, so that a test can poll it without the mutex while a commit is being held.
  std::atomic<int> commits_begun = 0;
  std::vector<std::size_t> groups;
  // The transparent comparison lets ReadValue look up a string_view without building a string.
  std::map<std::string, std::string, std::less<>> values;
};

class RecordingConnection final : public StorageConnection {
 public:
  explicit RecordingConnection(RecordingBackend& backend) : backend_(backend) {}

  void AddUser(std::string_view) override {}
  bool HasUser(std::string_view) override { return true; }
  bool CreateKey(std::string_view, std::string_view, const Quotas&) override { return true; }
  StoredValue ReadValue(std::string_view, std::string_view key) override {
    std::lock_guard lock(backend_.mutex);
    const auto found = backend_.values.find(key);
    if (found == backend_.values.end()) return {};
    return {true, found->second};
  }
  void WriteValues(std::span<KeyWrite> writes, const Quotas&) override {
    // Counted before the wait: a test that sees 1 here knows the first group is already taken and
    // that whatever it writes next must go into a later one.
    ++backend_.commits_begun;
    std::unique_lock lock(backend_.mutex);
    backend_.changed.wait(lock, [&] { return backend_.first_may_commit; });
    // The exchange clears the flag, so exactly one commit fails. It throws before anything is
    // recorded, so a failed group appears neither in groups nor in values.
    if (std::exchange(backend_.fail_next, false)) throw StorageError("disk full");
    backend_.groups.push_back(writes.size());
    for (KeyWrite& write : writes) {
      backend_.values[std::string(write.key)] = std::string(write.value);
      // Refusal is reported for each write through its own flag, so one refused write leaves the
      // others of its group written.
      write.written = write.value != "refused";
    }
  }
  bool RemoveKey(std::string_view, std::string_view) override { return false; }

 private:
  RecordingBackend& backend_;
};

std::unique_ptr<StorageConnection> RecordingBackend::Connect() {
  return std::make_unique<RecordingConnection>(*this);
}

class GroupCommitTest : public ::testing::Test {
 protected:
  // Starts a write on a thread of its own; its outcome adds 1 (written), 100 (refused) or
  // 10000 (failed) to `results`.
  void StartWrite(const std::string& key, const std::string& value, std::atomic<int>& results) {
    // Key and value are copied into the thread, but results is held by reference, so the caller's
    // counter must live until JoinWriters has returned.
    writers_.emplace_back([this, key, value, &results] {
      try {
        results += commits_.Write("hash", key, value) ? 1 : 100;
      } catch (const StorageError&) {
        results += 10000;
      }
    });
  }
  // Lets a test hold back the first commit until the writes meant for the next group are queued;
  // let go earlier, they could be spread over several groups.
  void WaitUntilQueued(std::size_t count) {
    while (commits_.Queued() < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void JoinWriters() {
    for (std::thread& writer : writers_) writer.join();
    writers_.clear();
  }

  // The order of these fields matters: the pool is built on the backend and the commits on the
  // pool, and they are destroyed in reverse. The writers go first, and destroying a thread that
  // was not joined ends the program, so a test that starts writes must call JoinWriters.
  RecordingBackend backend_;
  ConnectionPool pool_{backend_, 16};
  GroupCommit commits_{pool_, Quotas{}};
  std::vector<std::thread> writers_;
};

TEST_F(GroupCommitTest, WritesThatArriveDuringACommitShareTheNextOne) {
  std::atomic<int> first = 0;
  StartWrite("first", "1", first);
  while (backend_.commits_begun == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  std::atomic<int> later = 0;
  for (int i = 0; i < 8; ++i) StartWrite("key" + std::to_string(i), "v", later);
  StartWrite("refused-one", "refused", later);
  WaitUntilQueued(9);
  EXPECT_EQ(first, 0) << "a write is not answered before its commit is done";

  backend_.LetFirstCommitGo();
  JoinWriters();
  EXPECT_EQ(first, 1);
  // The weights keep the outcomes apart in one sum: 108 can only be eight written and one refused,
  // as a failure would add 10000.
  EXPECT_EQ(later, 8 + 100) << "eight written, one refused on its own";
  EXPECT_EQ(backend_.groups, (std::vector<std::size_t>{1, 9}));
}

TEST_F(GroupCommitTest, AFailedCommitFailsEveryWriteOfItsGroupAndTheNextGroupCommits) {
  backend_.fail_next = true;
  // Opened before the write starts, so the commit goes straight on to the failure.
  backend_.LetFirstCommitGo();
  std::atomic<int> failed = 0;
  StartWrite("a", "1", failed);
  JoinWriters();
  EXPECT_EQ(failed, 10000);

  std::atomic<int> written = 0;
  StartWrite("a", "2", written);
  JoinWriters();
  EXPECT_EQ(written, 1);
  EXPECT_EQ(backend_.values["a"], "2");
}

// A write handed on from the service's event loop: Submit returns at once, and the write is
// told of its commit only once the commit is done.
TEST_F(GroupCommitTest, ASubmittedWriteIsToldOnlyOnceItsCommitIsDone) {
  std::mutex mutex;
  std::condition_variable told;
  std::vector<std::string> outcomes;
  const auto tell = [&](std::string name) {
    // The name is copied because tell's parameter is gone by the time the callback runs; the
    // mutex, the condition and the outcomes are locals of the test and are shared by reference.
    return [&, name](bool written, std::exception_ptr error) {
      std::lock_guard lock(mutex);
      outcomes.push_back(name + (error ? " failed" : written ? " written" : " refused"));
      told.notify_all();
    };
  };
  commits_.Submit("hash", "a", "1", tell("a"));
  while (backend_.commits_begun == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  commits_.Submit("hash", "b", "refused", tell("b"));
  WaitUntilQueued(1);
  {
    // Held only for this block: the callbacks take the same mutex to report.
    std::lock_guard lock(mutex);
    EXPECT_TRUE(outcomes.empty()) << "nothing is told before its commit is done";
  }

  backend_.LetFirstCommitGo();
  std::unique_lock lock(mutex);
  ASSERT_TRUE(told.wait_for(lock, std::chrono::seconds(10), [&] { return outcomes.size() == 2; }));
  // The order is fixed, since "b" was submitted while the commit of "a" was held and so falls into
  // the second group.
  EXPECT_EQ(outcomes, (std::vector<std::string>{"a written", "b refused"}));
  EXPECT_EQ(backend_.groups, (std::vector<std::size_t>{1, 1}));
}

TEST_F(GroupCommitTest, StoppingCommitsTheWritesStillQueuedAndTellsEveryOne) {
  // An instance of its own, so that the test can destroy it midway; the fixture's commits_ gets no
  // writes here.
  auto commits = std::make_unique<GroupCommit>(pool_, Quotas{});
  std::atomic<int> written = 0;
  const auto count = [&](bool stored, std::exception_ptr error) {
    if (stored && !error) ++written;
  };
  commits->Submit("hash", "first", "1", count);
  while (backend_.commits_begun == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  for (int i = 0; i < 5; ++i) commits->Submit("hash", "key" + std::to_string(i), "v", count);

  // Destroyed on another thread because the first commit is still held: a destructor that waits
  // for it here would keep LetFirstCommitGo from being reached.
  std::thread stopping([&] { commits.reset(); });
  backend_.LetFirstCommitGo();
  stopping.join();
  EXPECT_EQ(written, 6);
  EXPECT_EQ(backend_.groups, (std::vector<std::size_t>{1, 5}));
  EXPECT_EQ(backend_.values["key4"], "v");
}

}  // namespace
}  // namespace storage::testing
