// What one token may keep and how fast one address may take new tokens: beyond either, the
// game's failure text.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "server/NewUserLimit.hpp"
#include "server/StorageService.hpp"
#include "tests/server/StorageFixture.hpp"

namespace storage::testing {
namespace {

const std::string kInvalid(kInvalidTokenText);

class QuotaTest : public StorageFixture {
 protected:
  void Configure(ServerOptions& options) override {
    options.quotas.keys_per_token = 3;
    options.quotas.bytes_per_token = 100;
  }
  std::string NewKey(const std::string& token, const std::string& key) {
    return Post("/api/user_storage/new_key", {{"token", token}, {"key", key}}).body;
  }
  std::string Write(const std::string& token, const std::string& key, const std::string& data) {
    return Post("/api/user_storage/write_data", {{"token", token}, {"key", key}, {"data", data}})
        .body;
  }
  std::string Read(const std::string& token, const std::string& key) {
    return Post("/api/user_storage/get_data", {{"token", token}, {"key", key}}).body;
  }
};

TEST_P(QuotaTest, KeysPerTokenAreBoundedButExistingKeysMayBeRewritten) {
  const std::string token = NewToken();
  EXPECT_EQ(NewKey(token, "k1"), "OK");
  EXPECT_EQ(Write(token, "k2", "b"), "OK");
  EXPECT_EQ(NewKey(token, "k3"), "OK");
  EXPECT_EQ(NewKey(token, "k4"), "666");
  EXPECT_EQ(Write(token, "k4", "d"), "666");
  EXPECT_EQ(Read(token, "k4"), kInvalid);
  EXPECT_EQ(NewKey(token, "k1"), "OK") << "a key that exists is no new key";
  EXPECT_EQ(Write(token, "k1", "a"), "OK");
  EXPECT_EQ(Read(token, "k1"), "a");

  // Another token has its own allowance; a removed key frees its place.
  EXPECT_EQ(NewKey(NewToken(), "k4"), "OK");
  EXPECT_EQ(Post("/api/user_storage/remove_key", {{"token", token}, {"key", "k3"}}).body, "OK");
  EXPECT_EQ(Write(token, "k4", "d"), "OK");
}

TEST_P(QuotaTest, BytesPerTokenCountKeysAndValuesAndAReplacedValueCountsOnce) {
  const std::string token = NewToken();
  // "Data" is 4 bytes: a value of 96 fills the 100 exactly.
  EXPECT_EQ(Write(token, "Data", std::string(96, 'a')), "OK");
  EXPECT_EQ(Write(token, "Data", std::string(96, 'b')), "OK") << "the old value is replaced";
  EXPECT_EQ(Write(token, "Data", std::string(97, 'c')), "666");
  EXPECT_EQ(Read(token, "Data"), std::string(96, 'b')) << "a refused write leaves the value";
  EXPECT_EQ(Write(token, "x", ""), "666") << "even an empty value has a key";
  EXPECT_EQ(NewKey(token, "x"), "666");

  EXPECT_EQ(Write(token, "Data", std::string(50, 'd')), "OK");
  EXPECT_EQ(Write(token, "x", std::string(45, 'e')), "OK");
  EXPECT_EQ(Write(token, "y", ""), "666");
}

// Many requests of one token at the same moment, each of a key of its own: however they
// interleave on the database, the token never ends up over its quota, and every request
// answered "OK" is one whose key is there.
TEST_P(QuotaTest, QuotasHoldAgainstRequestsAtTheSameMoment) {
  struct Case {
    const char* path;
    std::size_t value_size;
    int fit;
  };
  // 3 keys at most, or 100 bytes: keys of 3 bytes with values of 45 fit twice.
  for (const Case& each :
       {Case{"/api/user_storage/write_data", 1, 3}, Case{"/api/user_storage/write_data", 45, 2},
        Case{"/api/user_storage/new_key", 0, 3}}) {
    for (int round = 0; round < 5; ++round) {
      const std::string token = NewToken();
      constexpr int kRequests = 48;
      std::vector<std::string> answers(kRequests);
      std::atomic<int> ready = 0;
      std::vector<std::thread> clients;
      for (int i = 0; i < kRequests; ++i) {
        clients.emplace_back([&, i] {
          httplib::Params form{{"token", token}, {"key", "k" + std::to_string(10 + i)}};
          if (std::string(each.path).ends_with("write_data")) {
            form.emplace("data", std::string(each.value_size, 'v'));
          }
          httplib::Client client = Client();
          ++ready;
          while (ready < kRequests) std::this_thread::yield();
          const auto reply = client.Post(each.path, form);
          answers[static_cast<std::size_t>(i)] = reply ? reply->body : "no answer";
        });
      }
      for (std::thread& client : clients) client.join();
      int stored = 0;
      for (int i = 0; i < kRequests; ++i) {
        const std::string read = Read(token, "k" + std::to_string(10 + i));
        const bool there = read != kInvalid;
        stored += there;
        EXPECT_EQ(answers[static_cast<std::size_t>(i)], there ? "OK" : "666")
            << each.path << " key " << i;
      }
      EXPECT_EQ(stored, each.fit) << each.path << " with values of " << each.value_size << " bytes";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, QuotaTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

// Through a reverse proxy on the loopback, each client address the proxy reports has its own
// allowance; an address the client wrote into the header itself counts for nothing.
class NewUserRateTest : public StorageFixture {
 protected:
  void Configure(ServerOptions& options) override {
    options.new_users.per_minute = 3;
    options.trusted_proxy = "127.0.0.1";
  }
  std::string NewUserFrom(const std::string& forwarded_for) {
    httplib::Client client = Client();
    httplib::Headers headers;
    if (!forwarded_for.empty()) headers.emplace("X-Forwarded-For", forwarded_for);
    const auto reply =
        client.Post("/api/user_storage/new_user", headers, "", "application/x-www-form-urlencoded");
    return reply ? reply->body : "no answer";
  }
};

TEST_P(NewUserRateTest, EachClientAddressGetsItsAllowancePerMinute) {
  for (int i = 0; i < 3; ++i) EXPECT_NE(NewUserFrom(""), "666") << i;
  EXPECT_EQ(NewUserFrom(""), "666");
  for (int i = 0; i < 3; ++i) EXPECT_NE(NewUserFrom("198.51.100.1"), "666") << i;
  EXPECT_EQ(NewUserFrom("198.51.100.7, 198.51.100.1"), "666") << "the proxy's entry counts";
  EXPECT_NE(NewUserFrom("198.51.100.1, 198.51.100.2"), "666");
  // The other requests of a limited address go on.
  const std::string token = NewUserFrom("203.0.113.5");
  EXPECT_EQ(Post("/api/user_storage/get_data", {{"token", token}, {"key", "Data"}}).body, kInvalid);
}

INSTANTIATE_TEST_SUITE_P(Backends, NewUserRateTest, ::testing::Values(Backend::Sqlite),
                         BackendName);

TEST(NewUserLimitTest, NoMinuteEverHoldsMoreThanTheAllowance) {
  using namespace std::chrono_literals;
  const auto start = NewUserLimit::Clock::time_point{} + 1h;
  // Asked every half second for three minutes: the tokens given in every 60 s window,
  // wherever it starts, stay within the allowance, and the whole allowance comes back once
  // the first tokens are a minute old.
  for (const std::size_t per_minute : {1u, 6u, 60u}) {
    NewUserLimit limit({per_minute});
    std::vector<NewUserLimit::Clock::time_point> given;
    for (auto now = start; now < start + 3min; now += 500ms) {
      if (limit.Allow("a", now)) given.push_back(now);
    }
    std::size_t most = 0;
    for (std::size_t first = 0; first < given.size(); ++first) {
      std::size_t in_window = 0;
      while (first + in_window < given.size() && given[first + in_window] - given[first] < 60s) {
        ++in_window;
      }
      most = std::max(most, in_window);
    }
    EXPECT_EQ(most, per_minute) << per_minute << " a minute";
    EXPECT_EQ(given.size(), 3 * per_minute) << per_minute << " a minute";
  }
}

TEST(NewUserLimitTest, AddressesAreApartAndAQuietOneHasItsWholeAllowanceAgain) {
  using namespace std::chrono_literals;
  NewUserLimit limit({6});
  const auto start = NewUserLimit::Clock::time_point{} + 1h;
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(limit.Allow("a", start + i * 1s)) << i;
  EXPECT_FALSE(limit.Allow("a", start + 6s));
  EXPECT_TRUE(limit.Allow("b", start + 6s)) << "another address has its own allowance";
  // A refused request counts for nothing: the first token leaves the window after a minute.
  EXPECT_FALSE(limit.Allow("a", start + 59s));
  EXPECT_TRUE(limit.Allow("a", start + 60s));
  EXPECT_FALSE(limit.Allow("a", start + 60s));
  EXPECT_TRUE(limit.Allow("a", start + 61s));
  // Long after, the address is forgotten and comes back whole.
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(limit.Allow("a", start + 5min)) << i;
  EXPECT_FALSE(limit.Allow("a", start + 5min));

  NewUserLimit unlimited({0});
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(unlimited.Allow("a", start));
}

}  // namespace
}  // namespace storage::testing
