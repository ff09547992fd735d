// Every write the service acknowledged is still there after the service is killed mid-run.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/server/StorageFixture.hpp"
#include "tests/server/StorageProgram.hpp"
#include "tests/server/TestPostgres.hpp"

namespace storage::testing {
namespace {

class DurabilityTest : public ::testing::TestWithParam<Backend> {};

httplib::Client ClientFor(int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_tcp_nodelay(true);
  client.set_connection_timeout(2);
  client.set_read_timeout(10);
  return client;
}

// The key of the i-th value. Appended: GCC 12's optimiser reports "n" + a temporary as an
// overlapping copy.
std::string Key(int i) {
  return std::string("n").append(std::to_string(i));
}

TEST_P(DurabilityTest, AcknowledgedWritesSurviveAKillOfTheService) {
  TemporaryFolder folder;
  std::string url;
  if (GetParam() == Backend::Sqlite) {
    url = "sqlite:" + folder.Path() + "/storage.sqlite";
  } else {
    ASSERT_NO_THROW(url = PostgresUrl());
  }
  const std::string log = folder.Path() + "/farm-storage.log";

  std::string token;
  std::atomic<int> acknowledged = 0;  // values 0 .. acknowledged-1 were answered "OK"
  {
    StorageProgram service(url, log);
    httplib::Client client = ClientFor(service.Port());
    const auto issued = client.Post("/api/user_storage/new_user", httplib::Params{});
    ASSERT_TRUE(issued);
    token = issued->body;

    // Numbered values under keys of their own, and the latest number under "Data", written
    // one after the other until the service dies under the writer.
    std::thread writer([&] {
      httplib::Client writing = ClientFor(service.Port());
      for (int i = 0; i < 100000; ++i) {
        const std::string value = "value " + std::to_string(i);
        const auto own =
            writing.Post("/api/user_storage/write_data",
                         httplib::Params{{"token", token}, {"key", Key(i)}, {"data", value}});
        if (!own || own->body != "OK") return;
        const auto latest =
            writing.Post("/api/user_storage/write_data",
                         httplib::Params{{"token", token}, {"key", "Data"}, {"data", value}});
        if (!latest || latest->body != "OK") return;
        acknowledged = i + 1;
      }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (acknowledged < 150 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    service.Process().Signal(SIGKILL);
    service.Process().Wait();
    writer.join();
  }
  ASSERT_GE(acknowledged, 150) << ReadFile(log);

  StorageProgram restarted(url, log);
  httplib::Client client = ClientFor(restarted.Port());
  for (int i = 0; i < acknowledged; ++i) {
    const auto read = client.Post("/api/user_storage/get_data",
                                  httplib::Params{{"token", token}, {"key", Key(i)}});
    ASSERT_TRUE(read);
    ASSERT_EQ(read->body, "value " + std::to_string(i));
  }
  // The write in flight at the kill may or may not have landed; nothing older is lost.
  const auto latest =
      client.Post("/api/user_storage/get_data", httplib::Params{{"token", token}, {"key", "Data"}});
  ASSERT_TRUE(latest);
  EXPECT_TRUE(latest->body == "value " + std::to_string(acknowledged - 1) ||
              latest->body == "value " + std::to_string(acknowledged.load()))
      << latest->body << " after " << acknowledged << " acknowledged";
}

INSTANTIATE_TEST_SUITE_P(Backends, DurabilityTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace storage::testing
