// The service in front of a Patroni cluster (bench/ha_cluster.sh: three PostgreSQL members,
// synchronous replication) loses no acknowledged write when the primary is killed, and saves
// again once a standby has taken over. Needs Patroni and etcd (scripts/install-deps.sh
// installs them); without them the test says so and skips.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/ChildProcess.hpp"
#include "tests/server/StorageFixture.hpp"
#include "tests/server/StorageProgram.hpp"

namespace storage::testing {
namespace {

using namespace std::chrono_literals;

const std::string kClusterScript = FARM_SOURCE_DIR "/bench/ha_cluster.sh";

bool Installed(const char* path) {
  struct stat found {};
  return stat(path, &found) == 0;
}

// Runs a command of the cluster script; its output (the last line: what it printed) comes back.
std::string Cluster(const std::vector<std::string>& arguments, const std::string& log) {
  std::vector<std::string> argv = {"/bin/bash", kClusterScript};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const std::size_t before = ReadFile(log).size();
  ChildProcess script(argv, {log});
  const int status = script.Wait();
  std::string out = ReadFile(log).substr(before);
  if (status != 0) throw std::runtime_error("ha_cluster.sh failed:\n" + out);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out.substr(out.rfind('\n') + 1);
}

TEST(FailoverTest, AKilledPrimaryLosesNoAcknowledgedWrite) {
  if (!Installed("/usr/bin/patroni") || !Installed("/usr/bin/etcd")) {
    GTEST_SKIP() << "Patroni or etcd is not installed (scripts/install-deps.sh installs them)";
  }
  TemporaryFolder folder;
  const std::string cluster = folder.Path() + "/cluster";
  const std::string log = folder.Path() + "/cluster.log";
  struct Stopper {
    std::string cluster, log;
    ~Stopper() {
      try {
        Cluster({"stop", cluster}, log);
      } catch (...) {
      }
    }
  };
  std::string url;
  ASSERT_NO_THROW(url = Cluster({"start", cluster}, log)) << ReadFile(log);
  Stopper stopper{cluster, log};
  ASSERT_TRUE(url.starts_with("postgresql://")) << url;

  StorageProgram service(url, folder.Path() + "/farm-storage.log");
  httplib::Client client("127.0.0.1", service.Port());
  client.set_read_timeout(30);
  const auto issued =
      client.Post("/api/user_storage/new_user", "", "application/x-www-form-urlencoded");
  ASSERT_TRUE(issued);
  const std::string token = issued->body;

  // A player saving one numbered key after the other, through the failover and after it.
  std::atomic<bool> stop = false;
  std::atomic<int> acknowledged_after_kill = 0;
  std::atomic<bool> killed = false;
  std::vector<int> acknowledged;
  std::thread writer([&] {
    httplib::Client writing("127.0.0.1", service.Port());
    writing.set_read_timeout(30);
    for (int i = 0; !stop; ++i) {
      const auto written = writing.Post(
          "/api/user_storage/write_data",
          httplib::Params{
              {"token", token}, {"key", "n" + std::to_string(i)}, {"data", std::to_string(i)}});
      if (written && written->body == "OK") {
        acknowledged.push_back(i);
        if (killed) ++acknowledged_after_kill;
      }
    }
  });
  std::this_thread::sleep_for(2s);
  std::string victim;
  ASSERT_NO_THROW(victim = Cluster({"kill-primary", cluster}, log)) << ReadFile(log);
  killed = true;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (acknowledged_after_kill < 20 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
  }
  stop = true;
  writer.join();
  EXPECT_GE(acknowledged_after_kill, 20) << "saves never came back after the failover\n"
                                         << ReadFile(folder.Path() + "/farm-storage.log");

  for (const int i : acknowledged) {
    const auto read =
        client.Post("/api/user_storage/get_data",
                    httplib::Params{{"token", token}, {"key", "n" + std::to_string(i)}});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->body, std::to_string(i)) << "acknowledged write " << i << " was lost";
  }
}

}  // namespace
}  // namespace storage::testing
