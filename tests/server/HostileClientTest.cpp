// Slow and hostile clients cost only themselves: a client that trickles its head, sends a
// header without end or sits idle holds a socket and a bounded buffer for a bounded time,
// and everyone else is served meanwhile.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/StorageService.hpp"
#include "tests/server/RawConnection.hpp"
#include "tests/server/StorageFixture.hpp"

namespace storage::testing {
namespace {

using namespace std::chrono_literals;

const std::string kForm = "application/x-www-form-urlencoded";
const std::string kHead =
    "POST /api/user_storage/get_data HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + kForm +
    "\r\n";

class HostileClientTest : public StorageFixture {
 protected:
  void Configure(ServerOptions& options) override {
    // Two workers: a service that gave each connection a worker would serve nobody here.
    options.threads = 2;
    options.request_timeout = 3s;
    options.idle_timeout = 1s;
    options.max_body = 4096;
  }

  // Clients that each send the start of a request and then a byte every 50 ms, until the
  // service closes their connection.
  struct Tricklers {
    std::vector<std::unique_ptr<RawConnection>> connections;
    std::atomic<int> cut_off = 0;
    std::thread thread;
  };
  void StartTricklers(Tricklers& tricklers, int count) {
    for (int i = 0; i < count; ++i) {
      tricklers.connections.push_back(std::make_unique<RawConnection>(Port()));
      tricklers.connections.back()->Send(kHead + "X-Slow: ");
    }
    tricklers.thread = std::thread([&tricklers] {
      std::vector<bool> open(tricklers.connections.size(), true);
      const auto end = std::chrono::steady_clock::now() + 20s;
      while (tricklers.cut_off < static_cast<int>(open.size()) &&
             std::chrono::steady_clock::now() < end) {
        for (std::size_t i = 0; i < open.size(); ++i) {
          if (!open[i]) continue;
          try {
            tricklers.connections[i]->Send("a");
          } catch (const std::runtime_error&) {
            open[i] = false;
            ++tricklers.cut_off;
          }
        }
        std::this_thread::sleep_for(50ms);
      }
    });
  }

  // A save and its reading, as the game does them; true when both answered as they should.
  bool SaveAndLoad(httplib::Client& client, const std::string& token, int round) {
    const std::string value = "farm " + std::to_string(round);
    const auto written =
        client.Post("/api/user_storage/write_data",
                    httplib::Params{{"token", token}, {"key", "Data"}, {"data", value}});
    const auto read = client.Post("/api/user_storage/get_data",
                                  httplib::Params{{"token", token}, {"key", "Data"}});
    return written && written->body == "OK" && read && read->body == value;
  }
};

TEST_P(HostileClientTest, TricklingAndEndlessHeadsDoNotHoldUpOtherClients) {
  Tricklers tricklers;
  StartTricklers(tricklers, 48);
  // Clients that send a header line without end as fast as they can: refused at its limit.
  std::vector<std::string> endless_answers(8);
  std::vector<std::thread> endless;
  for (std::string& answer : endless_answers) {
    endless.emplace_back([this, &answer] {
      RawConnection connection(Port());
      try {
        connection.Send(kHead + "X-Endless: ");
        for (int i = 0; i < 64; ++i) connection.Send(std::string(16 * 1024, 'e'));
      } catch (const std::runtime_error&) {
        // The service answered and closed while the header was still coming.
      }
      answer = connection.ReceiveAll();
    });
  }
  // Connections that never send a byte.
  std::vector<std::unique_ptr<RawConnection>> silent;
  for (int i = 0; i < 16; ++i) silent.push_back(std::make_unique<RawConnection>(Port()));

  // Meanwhile a player's game saves and loads, over one kept-alive connection and over
  // fresh ones, and every answer is right.
  const std::string token = NewToken();
  httplib::Client kept = Client();
  int good = 0;
  for (int round = 0; round < 40; ++round) {
    httplib::Client fresh = Client();
    good += SaveAndLoad(kept, token, round) ? 1 : 0;
    good += SaveAndLoad(fresh, token, round) ? 1 : 0;
  }
  EXPECT_EQ(good, 80);
  EXPECT_LT(tricklers.cut_off, 48) << "the player was served while the trickling went on";

  for (std::thread& thread : endless) thread.join();
  for (const std::string& answer : endless_answers) {
    EXPECT_EQ(answer.rfind("HTTP/1.1 431 ", 0), 0u) << answer.substr(0, 80);
  }
  // The silent connections are closed after the idle time, the trickling ones after the
  // request time, with a 408.
  for (auto& connection : silent) EXPECT_EQ(connection->ReceiveAll(), "");
  tricklers.thread.join();
  EXPECT_EQ(tricklers.cut_off, 48);
  EXPECT_EQ(tricklers.connections.front()->ReceiveAll().rfind("HTTP/1.1 408 ", 0), 0u);
}

TEST_P(HostileClientTest, OversizedOrAmbiguousHeadsAreAnsweredAtOnce) {
  struct Refusal {
    const char* what;
    std::string head;
    int status;
  };
  std::string many_headers;
  for (int i = 0; i < 70; ++i) many_headers += "X-" + std::to_string(i) + ": 1\r\n";
  const std::vector<Refusal> refusals = {
      {"a request line without end", "POST /" + std::string(9000, 'a'), 414},
      {"a header line without end", kHead + "X: " + std::string(9000, 'h'), 431},
      {"too many headers", kHead + many_headers, 431},
      {"two lengths", kHead + "Content-Length: 1\r\nContent-Length: 1\r\n\r\n", 400},
      {"a declared body over the limit", kHead + "Content-Length: 4097\r\n\r\n", 413},
      {"a form of many empty fields", kHead + "Content-Length: 100\r\n\r\n" + std::string(100, '&'),
       400},
  };
  for (const Refusal& refusal : refusals) {
    RawConnection connection(Port());
    // The request stays unfinished: the answer must not wait for the rest.
    connection.Send(refusal.head);
    const std::string answer = connection.ReceiveAll();
    EXPECT_EQ(answer.rfind("HTTP/1.1 " + std::to_string(refusal.status) + " ", 0), 0u)
        << refusal.what << ": " << answer.substr(0, 80);
    EXPECT_NE(answer.find("\r\n\r\n666"), std::string::npos) << refusal.what;
  }
  EXPECT_EQ(Post("/api/user_storage/get_data", {{"token", "t"}, {"key", "Data"}}).body,
            std::string(kInvalidTokenText));
}

TEST_P(HostileClientTest, StoppingDoesNotWaitForClientsThatNeverFinish) {
  Tricklers tricklers;
  StartTricklers(tricklers, 16);
  RawConnection idle(Port());
  const std::string token = NewToken();
  server_->Stop();
  // Stop came back: every connection is closed, the trickling ones with their 408.
  EXPECT_EQ(idle.ReceiveAll(), "");
  tricklers.thread.join();
  EXPECT_EQ(tricklers.cut_off, 16);
  EXPECT_THROW(RawConnection{Port()}, std::runtime_error) << "no longer listening";
}

INSTANTIATE_TEST_SUITE_P(Backends, HostileClientTest, ::testing::Values(Backend::Sqlite),
                         BackendName);

}  // namespace
}  // namespace storage::testing
