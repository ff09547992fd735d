// The storage protocol as the game uses it, on both backends, through a real HTTP client.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <string>

#include "engine/time/DateTime.hpp"
#include "engine/time/DateTimeText.hpp"
#include "engine/time/SimulatedClock.hpp"
#include "engine/time/SystemClock.hpp"
#include "server/StorageService.hpp"
#include "server/Tokens.hpp"
#include "tests/engine/time/ScopedTimeZone.hpp"
#include "tests/server/StorageFixture.hpp"

namespace storage::testing {
namespace {

const std::string kNewUser = "/api/user_storage/new_user";
const std::string kNewKey = "/api/user_storage/new_key";
const std::string kGetData = "/api/user_storage/get_data";
const std::string kWriteData = "/api/user_storage/write_data";
const std::string kRemoveKey = "/api/user_storage/remove_key";
const std::string kTime = "/api/tools/time";
const std::string kInvalid(kInvalidTokenText);

// A document with everything a form must carry through untouched: the form's own special
// characters, markup, Cyrillic, line ends, a NUL byte and trailing blanks.
const std::string kAwkwardDocument =
    std::string("<DATA a=\"1&amp;2\">\r\n  <Name>Морковь + лук = 100% & co</Name>\n</DATA>\n\t ") +
    std::string(1, '\0') + "end  ";

class ProtocolTest : public StorageFixture {};

TEST_P(ProtocolTest, NewUserIssuesDistinctUrlSafeTokensOfAtLeast128Bits) {
  std::set<std::string> tokens;
  for (int i = 0; i < 20; ++i) {
    const std::string token = NewToken();
    EXPECT_TRUE(std::regex_match(token, std::regex("[A-Za-z0-9_-]+"))) << token;
    EXPECT_GE(token.size() * 6, 128u) << token;
    tokens.insert(token);
  }
  EXPECT_EQ(tokens.size(), 20u);
}

TEST_P(ProtocolTest, KeyGoesFromCreatedToWrittenToReplacedToRemoved) {
  const std::string token = NewToken();
  const httplib::Params key = {{"token", token}, {"key", "Data"}};

  EXPECT_EQ(Post(kNewKey, key).body, "OK");
  const Reply created = Post(kGetData, key);
  EXPECT_EQ(created.status, 200);
  EXPECT_EQ(created.body, "") << "a key created but never written holds nothing";

  EXPECT_EQ(Post(kWriteData, {{"token", token}, {"key", "Data"}, {"data", kAwkwardDocument}}).body,
            "OK");
  EXPECT_EQ(Post(kGetData, key).body, kAwkwardDocument);

  EXPECT_EQ(Post(kWriteData, {{"token", token}, {"key", "Data"}, {"data", "second"}}).body, "OK");
  EXPECT_EQ(Post(kGetData, key).body, "second");

  // Writing an empty document stores an empty document, not nothing.
  EXPECT_EQ(Post(kWriteData, {{"token", token}, {"key", "Data"}, {"data", ""}}).body, "OK");
  EXPECT_EQ(Post(kGetData, key).body, "");

  EXPECT_EQ(Post(kRemoveKey, key).body, "OK");
  EXPECT_EQ(Post(kGetData, key).body, kInvalid);
  EXPECT_EQ(Post(kRemoveKey, key).body, "OK") << "removing a key that is gone is no failure";
}

TEST_P(ProtocolTest, WriteDataCreatesTheKeyWhenNewKeyWasNeverCalled) {
  const std::string token = NewToken();
  EXPECT_EQ(Post(kWriteData, {{"token", token}, {"key", "Data"}, {"data", "saved"}}).body, "OK");
  EXPECT_EQ(Post(kGetData, {{"token", token}, {"key", "Data"}}).body, "saved");
}

TEST_P(ProtocolTest, NewKeyOnAWrittenKeyKeepsItsValue) {
  const std::string token = NewToken();
  const httplib::Params key = {{"token", token}, {"key", "Data"}};
  EXPECT_EQ(Post(kWriteData, {{"token", token}, {"key", "Data"}, {"data", "saved"}}).body, "OK");
  EXPECT_EQ(Post(kNewKey, key).body, "OK");
  EXPECT_EQ(Post(kGetData, key).body, "saved");
}

TEST_P(ProtocolTest, KeysOfOneTokenAreSeparate) {
  const std::string token = NewToken();
  EXPECT_EQ(Post(kWriteData, {{"token", token}, {"key", "Data"}, {"data", "one"}}).body, "OK");
  EXPECT_EQ(Post(kWriteData, {{"token", token}, {"key", "Другой"}, {"data", "two"}}).body, "OK");
  EXPECT_EQ(Post(kGetData, {{"token", token}, {"key", "Data"}}).body, "one");
  EXPECT_EQ(Post(kGetData, {{"token", token}, {"key", "Другой"}}).body, "two");
  EXPECT_EQ(Post(kGetData, {{"token", token}, {"key", "data"}}).body, kInvalid)
      << "keys are told apart by case";
  EXPECT_EQ(Post(kRemoveKey, {{"token", token}, {"key", "Другой"}}).body, "OK");
  EXPECT_EQ(Post(kGetData, {{"token", token}, {"key", "Data"}}).body, "one");
}

TEST_P(ProtocolTest, FormsAreReadAsOtherClientsWriteThem) {
  const std::string token = NewToken();
  // Fields in any order, "+" for a space, escapes in either case, a charset parameter, and
  // empty pairs between the fields.
  const Reply written =
      PostRaw(kWriteData, "data=a+b%20c%2b%d0%bc%D0%BE&&key=Data&token=" + token + "&",
              "Application/X-WWW-Form-Urlencoded; charset=utf-8");
  EXPECT_EQ(written.body, "OK");
  EXPECT_EQ(Post(kGetData, {{"token", token}, {"key", "Data"}}).body, "a b c+мо");
}

TEST_P(ProtocolTest, DocumentsUpToTheBodyLimitRoundTripExactly) {
  const std::string token = NewToken();
  // Every byte value from 1 to 255 in turn, repeated to about 6 MB: percent-encoded it grows
  // to near the 8 MiB limit.
  std::string document;
  while (document.size() < 2'700'000) {
    for (int c = 1; c < 256; ++c) document += static_cast<char>(c);
  }
  for (const std::string& data : {std::string(10 * 1024, 'x'), document}) {
    const Reply written = Post(kWriteData, {{"token", token}, {"key", "Data"}, {"data", data}});
    ASSERT_EQ(written.status, 200);
    ASSERT_EQ(written.body, "OK");
    const Reply read = Post(kGetData, {{"token", token}, {"key", "Data"}});
    ASSERT_EQ(read.body.size(), data.size());
    EXPECT_TRUE(read.body == data);
  }
}

TEST_P(ProtocolTest, TokensNeverReachEachOthersKeys) {
  const std::string alice = NewToken();
  const std::string bob = NewToken();
  EXPECT_EQ(Post(kWriteData, {{"token", alice}, {"key", "Data"}, {"data", "alice's farm"}}).body,
            "OK");

  EXPECT_EQ(Post(kGetData, {{"token", bob}, {"key", "Data"}}).body, kInvalid);
  EXPECT_EQ(Post(kRemoveKey, {{"token", bob}, {"key", "Data"}}).body, "OK");
  EXPECT_EQ(Post(kGetData, {{"token", alice}, {"key", "Data"}}).body, "alice's farm");

  EXPECT_EQ(Post(kWriteData, {{"token", bob}, {"key", "Data"}, {"data", "bob's farm"}}).body, "OK");
  EXPECT_EQ(Post(kGetData, {{"token", alice}, {"key", "Data"}}).body, "alice's farm");
  EXPECT_EQ(Post(kGetData, {{"token", bob}, {"key", "Data"}}).body, "bob's farm");

  EXPECT_EQ(Post(kRemoveKey, {{"token", alice}, {"key", "Data"}}).body, "OK");
  EXPECT_EQ(Post(kGetData, {{"token", bob}, {"key", "Data"}}).body, "bob's farm");
}

TEST_P(ProtocolTest, MadeUpTokensAreRefusedAndNothingIsStoredForThem) {
  const std::string real = NewToken();
  // A made-up token, one of the real token's shape, and the real one with a letter changed.
  std::string altered = real;
  altered[0] = altered[0] == 'A' ? 'B' : 'A';
  for (const std::string& fake : {std::string("made-up"), storage::NewToken(), altered}) {
    const httplib::Params key = {{"token", fake}, {"key", "Data"}};
    EXPECT_EQ(Post(kGetData, key).body, kInvalid) << fake;
    EXPECT_EQ(Post(kNewKey, key).body, "666") << fake;
    EXPECT_EQ(Post(kWriteData, {{"token", fake}, {"key", "Data"}, {"data", "x"}}).body, "666");
    EXPECT_EQ(Post(kRemoveKey, key).body, "666") << fake;
    EXPECT_EQ(Post(kGetData, key).body, kInvalid) << "the refused writes left nothing behind";

    // And nothing in the database either, under the hash the token would have.
    const auto connection = OpenBackend(DatabaseUrl())->Connect();
    EXPECT_FALSE(connection->HasUser(HashToken(fake)));
    EXPECT_FALSE(connection->ReadValue(HashToken(fake), "Data").exists);
  }
}

TEST_P(ProtocolTest, TimeIsTheLocalRoundTripTextWithItsOffset) {
  const engine::ScopedTimeZone moscow("Europe/Moscow");
  const std::string text = Post(kTime, {}).body;
  // At most seven fraction digits, trailing zeros dropped.
  EXPECT_TRUE(std::regex_match(
      text, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{0,6}[1-9])?\+03:00)")))
      << text;
  const auto parsed = engine::ParseRoundTrip(text);
  ASSERT_TRUE(parsed.has_value()) << text;
  const engine::TimeSpan off = *parsed - engine::SystemClock().Now();
  EXPECT_LT(std::abs(off.Ticks()), engine::TimeSpan::FromSeconds(60).Ticks()) << text;
}

INSTANTIATE_TEST_SUITE_P(Backends, ProtocolTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

// The time answer comes from the server's clock, in the exact text the game reads.
class TimeTest : public StorageFixture {
 protected:
  void Configure(ServerOptions& options) override {
    options.clock = std::make_shared<engine::SimulatedClock>(
        engine::DateTime(2019, 5, 14, 13, 30, 12, 521, engine::DateTimeKind::Local));
  }
};

TEST_P(TimeTest, AnswersTheServersClock) {
  const engine::ScopedTimeZone moscow("Europe/Moscow");
  EXPECT_EQ(Post(kTime, {}).body, "2019-05-14T13:30:12.521+03:00");
  // The game posts an empty form; a bare post with no body at all is answered the same way.
  EXPECT_EQ(PostRaw(kTime, "", "application/x-www-form-urlencoded").body,
            "2019-05-14T13:30:12.521+03:00");
}

INSTANTIATE_TEST_SUITE_P(Backends, TimeTest, ::testing::Values(Backend::Sqlite), BackendName);

}  // namespace
}  // namespace storage::testing
