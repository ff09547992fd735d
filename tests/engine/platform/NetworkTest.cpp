// Reachability: the override wins, a service on this machine is always reachable.
#include <gtest/gtest.h>

#include "engine/platform/Network.hpp"

namespace engine {
namespace {

// The override and the service host are static state of Network, so a value set in one test would
// reach the next; TearDown clears both, even after a failed expectation.
class NetworkTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Network::SetOverride(std::nullopt);
    Network::SetServiceHost("");
  }
};

TEST_F(NetworkTest, OverrideDecidesUntilCleared) {
  Network::SetServiceHost("127.0.0.1");
  Network::SetOverride(false);
  EXPECT_FALSE(Network::Reachable());
  Network::SetOverride(true);
  // A host that is not loopback, so the true below can only come from the override.
  Network::SetServiceHost("storage.example.com");
  EXPECT_TRUE(Network::Reachable());
  Network::SetOverride(std::nullopt);
  // With the override gone, the remote host leaves the answer to the machine's interfaces, so the
  // test holds with or without a network.
  EXPECT_EQ(Network::Reachable(), Network::HasNonLoopbackInterface());
}

TEST_F(NetworkTest, ServiceOnThisMachineIsReachableWithoutANetwork) {
  Network::SetServiceHost("localhost");
  EXPECT_TRUE(Network::Reachable());
  Network::SetServiceHost("[::1]");
  EXPECT_TRUE(Network::Reachable());
}

TEST_F(NetworkTest, LoopbackHosts) {
  for (const char* host :
       {"localhost", "LOCALHOST.", "game.localhost", "127.0.0.1", "127.1.2.3", "::1", "[::1]"}) {
    EXPECT_TRUE(Network::IsLoopbackHost(host)) << host;
  }
  for (const char* host : {"", "example.com", "10.0.0.1", "128.0.0.1", "::2", "localhost.com",
                           "mylocalhost", "[::1"}) {
    EXPECT_FALSE(Network::IsLoopbackHost(host)) << host;
  }
}

}  // namespace
}  // namespace engine
