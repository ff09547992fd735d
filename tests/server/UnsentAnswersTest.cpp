// A client that asks for a large value and never reads the answer holds a bounded amount of
// the service's memory: beyond the bounds, in all and per connection, it gets a 503 with the
// failure text instead, and a client that reads is served as before once the bytes are free.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/StorageServer.hpp"
#include "tests/server/RawConnection.hpp"
#include "tests/server/StorageFixture.hpp"

namespace storage::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kMiB = 1024 * 1024;
// Larger than what the system buffers for one connection (a 4 MB send buffer at most beside
// the reader's small one): most of the answer stays with the service.
constexpr std::size_t kValue = 7 * kMiB;

std::string GetRequest(const std::string& token) {
  const std::string body = "token=" + token + "&key=Data";
  return "POST /api/user_storage/get_data HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(UnsentAnswersTest, ReadersThatDontReadHoldNoMoreThanTheBounds) {
  struct Bounds {
    std::size_t total;
    std::size_t per_connection;
    // Of four readers that read nothing.
    int answered;
  };
  for (const Bounds bounds : {
           // Two answers fit in all; the others are refused.
           Bounds{16 * kMiB, 8 * kMiB + 64 * 1024, 2},
           // No answer of that size fits one connection.
           Bounds{256 * kMiB, 4 * kMiB, 0},
       }) {
    SCOPED_TRACE(::testing::Message() << bounds.total << " bytes in all, " << bounds.per_connection
                                      << " per connection");
    TemporaryFolder folder;
    ServerOptions options;
    options.port = 0;
    options.threads = 4;
    options.log = [](const std::string&) {};
    options.max_unsent_bytes = bounds.total;
    options.max_unsent_bytes_per_connection = bounds.per_connection;
    StorageServer server(OpenBackend("sqlite:" + folder.Path() + "/storage.sqlite"), options);
    const int port = server.Start();
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(30);
    const auto issued =
        client.Post("/api/user_storage/new_user", "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(issued);
    const std::string token = issued->body;
    const auto written = client.Post(
        "/api/user_storage/write_data",
        httplib::Params{{"token", token}, {"key", "Data"}, {"data", std::string(kValue, 'v')}});
    ASSERT_TRUE(written);
    ASSERT_EQ(written->body, "OK");

    std::vector<std::unique_ptr<RawConnection>> readers;
    for (int i = 0; i < 4; ++i) {
      readers.push_back(std::make_unique<RawConnection>(port, RawConnectionOptions{"", 4096}));
      readers.back()->Send(GetRequest(token));
    }
    std::this_thread::sleep_for(1s);
    int answered = 0;
    int refused = 0;
    for (auto& reader : readers) {
      const std::string start = reader->Receive(12);
      answered += start == "HTTP/1.1 200";
      refused += start == "HTTP/1.1 503";
    }
    EXPECT_EQ(answered, bounds.answered);
    EXPECT_EQ(refused, 4 - bounds.answered);

    // Once the readers are gone, what they held is free again.
    readers.clear();
    std::this_thread::sleep_for(200ms);
    const auto read = client.Post("/api/user_storage/get_data",
                                  httplib::Params{{"token", token}, {"key", "Data"}});
    ASSERT_TRUE(read);
    if (bounds.per_connection > kValue) {
      EXPECT_EQ(read->status, 200);
      EXPECT_EQ(read->body.size(), kValue);
    } else {
      EXPECT_EQ(read->status, 503);
      EXPECT_EQ(read->body, "666");
    }
  }
}

}  // namespace
}  // namespace storage::testing
