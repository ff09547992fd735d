// Out of memory, the service fails requests or closes connections and goes on serving: no
// allocation failure ends it. Its optimised build runs under an address-space limit (the
// sanitizers' allocator ends a program on any allocation failure, so the test build can't
// show this), with the bound on unsent answers lifted, while readers that never read ask for
// more large values than the limit can hold.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/RawConnection.hpp"
#include "tests/server/StorageFixture.hpp"
#include "tests/server/StorageProgram.hpp"

namespace storage::testing {
namespace {

using namespace std::chrono_literals;

const std::string kOptimised = FARM_SOURCE_DIR "/build/release/server/farm-storage";

TEST(OutOfMemoryTest, TheServiceOutlivesAllocationFailures) {
  struct stat found {};
  if (stat(kOptimised.c_str(), &found) != 0) {
    GTEST_SKIP() << kOptimised << " is not built (make test builds it; or cmake --build "
                 << "build/release --target farm-storage)";
  }
  TemporaryFolder folder;
  const std::string log = folder.Path() + "/farm-storage.log";
  StorageProgramOptions how;
  how.program = kOptimised;
  how.launcher = {"/usr/bin/prlimit", "--as=" + std::to_string(768 * 1024 * 1024), "--"};
  how.options = {
      "--threads", "4", "--max-unsent-bytes", "100000000000", "--max-connections-per-address", "0"};
  StorageProgram service("sqlite:" + folder.Path() + "/storage.sqlite", log, how);

  httplib::Client client("127.0.0.1", service.Port());
  client.set_read_timeout(30);
  const std::string value(7 * 1024 * 1024, 'v');
  std::vector<std::string> tokens;
  for (int i = 0; i < 4; ++i) {
    const auto issued =
        client.Post("/api/user_storage/new_user", "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(issued);
    tokens.push_back(issued->body);
    const auto written =
        client.Post("/api/user_storage/write_data",
                    httplib::Params{{"token", tokens.back()}, {"key", "Data"}, {"data", value}});
    ASSERT_TRUE(written) << ReadFile(log);
    ASSERT_EQ(written->body, "OK");
  }

  // 200 answers of 7 MB would need 1.4 GB.
  std::vector<std::unique_ptr<RawConnection>> readers;
  for (int i = 0; i < 200; ++i) {
    const std::string body =
        "token=" + tokens[static_cast<std::size_t>(i) % tokens.size()] + "&key=Data";
    readers.push_back(
        std::make_unique<RawConnection>(service.Port(), RawConnectionOptions{"", 4096}));
    readers.back()->Send(
        "POST /api/user_storage/get_data HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
        "application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body);
  }
  std::this_thread::sleep_for(3s);
  ASSERT_TRUE(service.Process().Running()) << ReadFile(log);
  readers.clear();

  // Once the readers are gone, the service serves as before.
  std::this_thread::sleep_for(500ms);
  const auto read = client.Post("/api/user_storage/get_data",
                                httplib::Params{{"token", tokens[0]}, {"key", "Data"}});
  ASSERT_TRUE(read) << ReadFile(log);
  EXPECT_EQ(read->body.size(), value.size());
  EXPECT_TRUE(service.Process().Running());
}

}  // namespace
}  // namespace storage::testing
