// No one client address can take every connection slot: each holds a bounded share, the last
// slots go to addresses that hold none, and a reverse proxy is held to the total alone.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "server/ConnectionSlots.hpp"
#include "tests/server/RawConnection.hpp"
#include "tests/server/StorageFixture.hpp"

namespace storage::testing {
namespace {

using namespace std::chrono_literals;

TEST(ConnectionSlotsTest, SharesTheSlotsAmongAddresses) {
  // 20 slots, 8 an address, the last 2 only for an address that holds none.
  struct Step {
    const char* address;
    int times;
    int taken;
  };
  const std::vector<Step> steps = {
      {"a", 10, 8},    // a reaches its bound
      {"b", 10, 8},    // so does b: 16 open
      {"c", 3, 2},     // c gets the last two before the reserve, then can't dip into it
      {"d", 3, 1},     // d holds none: one slot of the reserve is its
      {"e", 1, 1},     // and the last is e's
      {"f", 1, 0},     // all 20 are open
      {"proxy", 1, 0}  // even for the proxy
  };
  ConnectionSlots slots(20, 8, {"proxy"});
  for (const Step& step : steps) {
    int taken = 0;
    for (int i = 0; i < step.times; ++i) taken += slots.Take(step.address);
    EXPECT_EQ(taken, step.taken) << step.address;
  }
  EXPECT_EQ(slots.Open(), 20u);
  slots.Give("a");
  EXPECT_FALSE(slots.Take("a")) << "a holds some already, and only the reserve is free";
  EXPECT_TRUE(slots.Take("g")) << "a newcomer may take it";
  for (int i = 0; i < 8; ++i) slots.Give("b");
  EXPECT_TRUE(slots.Take("a")) << "out of the reserve again";
  // 13 open: the proxy may take all the rest, reserve included.
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(slots.Take("proxy")) << i;
  EXPECT_FALSE(slots.Take("proxy"));
}

class ConnectionFloodTest : public StorageFixture {
 protected:
  void Configure(ServerOptions& options) override {
    options.max_connections = 20;
    options.max_connections_per_address = 5;
    options.idle_timeout = 20s;
  }
  // A whole exchange from `from`: the answer, or "" when the connection was closed unanswered.
  std::string TimeFrom(const std::string& from) {
    RawConnection connection(Port(), {from});
    connection.Send(
        "POST /api/tools/time HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n"
        "Connection: close\r\n\r\n");
    return connection.ReceiveAll();
  }
};

TEST_P(ConnectionFloodTest, OneAddressHoldingConnectionsOpenLeavesRoomForEveryoneElse) {
  // 127.0.0.1 opens every slot there is, and holds them idle.
  std::vector<std::unique_ptr<RawConnection>> flood;
  for (int i = 0; i < 20; ++i) flood.push_back(std::make_unique<RawConnection>(Port()));
  std::this_thread::sleep_for(200ms);
  for (const std::string from : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
    EXPECT_TRUE(TimeFrom(from).starts_with("HTTP/1.1 200")) << "from " << from;
  }
  // Of the flood, five were kept and the rest closed at once.
  int kept = 0;
  for (auto& connection : flood) {
    connection->Send(
        "POST /api/tools/time HTTP/1.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    kept += connection->ReceiveAll().starts_with("HTTP/1.1 200");
  }
  EXPECT_EQ(kept, 5);
}

INSTANTIATE_TEST_SUITE_P(Backends, ConnectionFloodTest, ::testing::Values(Backend::Sqlite),
                         BackendName);

}  // namespace
}  // namespace storage::testing
