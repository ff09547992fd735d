// Requests the game would never send: each gets a clear refusal, and the service goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/StorageService.hpp"
#include "tests/server/StorageFixture.hpp"

namespace storage::testing {
namespace {

// 2,097,152 bytes. Both the server's max_body and the bodies built below come from it, so the
// boundary test stays exact if it changes.
constexpr std::size_t kLimit = 2 * 1024 * 1024;
const std::string kForm = "application/x-www-form-urlencoded";
// What get_data answers for an unknown token and also for a valid token with nothing stored under
// the key. With a real token it therefore proves that a refused write left nothing behind.
const std::string kInvalid(kInvalidTokenText);

class BadInputTest : public StorageFixture {
 protected:
  void Configure(ServerOptions& options) override { options.max_body = kLimit; }

  // The service still does its work: a token, a save and its reading.
  void ExpectStillServing() {
    // A fresh token each time, so the check does not depend on what the test did with its own. The
    // key is written without a new_key call before it.
    const std::string token = NewToken();
    EXPECT_EQ(
        Post("/api/user_storage/write_data", {{"token", token}, {"key", "Data"}, {"data", "ok"}})
            .body,
        "OK");
    EXPECT_EQ(Post("/api/user_storage/get_data", {{"token", token}, {"key", "Data"}}).body, "ok");
  }
};

// One malformed request and the status it must get; `what` only labels the row when an expectation
// fails.
struct BadPost {
  const char* what;
  std::string path;
  std::string content_type;
  std::string body;
  int status;
};

TEST_P(BadInputTest, MalformedPostsAreRefusedWithTheFailureText) {
  const std::string token = NewToken();
  // Valid on its own: a case that starts from it has a real token and key, so the refusal can only
  // come from what the case adds or from its path or content type.
  const std::string pair = "token=" + token + "&key=Data";
  // The status tells the reasons apart: 400 for missing, repeated, overlong or badly escaped
  // fields, 415 for a content type other than the form one, 404 for a path that is not served. A
  // suffix after a known path, as in get_data/x, counts as unknown too.
  const std::vector<BadPost> cases = {
      {"new key without a key", "/api/user_storage/new_key", kForm, "token=" + token, 400},
      {"new key without a token", "/api/user_storage/new_key", kForm, "key=Data", 400},
      {"get data without a key", "/api/user_storage/get_data", kForm, "token=" + token, 400},
      {"get data without a token", "/api/user_storage/get_data", kForm, "key=Data", 400},
      {"write data without data", "/api/user_storage/write_data", kForm, pair, 400},
      {"write data without a key", "/api/user_storage/write_data", kForm,
       "token=" + token + "&data=x", 400},
      {"remove key without a key", "/api/user_storage/remove_key", kForm, "token=" + token, 400},
      {"a JSON body", "/api/user_storage/write_data", "application/json",
       "{\"token\":\"" + token + "\",\"key\":\"Data\",\"data\":\"x\"}", 415},
      {"a form body sent as plain text", "/api/user_storage/write_data", "text/plain",
       pair + "&data=x", 415},
      {"a multipart body", "/api/user_storage/get_data", "multipart/form-data; boundary=b",
       "--b\r\nContent-Disposition: form-data; name=\"key\"\r\n\r\nData\r\n--b--\r\n", 415},
      {"a broken escape", "/api/user_storage/write_data", kForm, pair + "&data=%zz", 400},
      {"an escape cut short", "/api/user_storage/write_data", kForm, pair + "&data=abc%4", 400},
      {"an escape at the end", "/api/user_storage/get_data", kForm, pair + "%", 400},
      {"a field given twice", "/api/user_storage/write_data", kForm, pair + "&data=a&data=b", 400},
      {"a key too long for an index", "/api/user_storage/write_data", kForm,
       "token=" + token + "&key=" + std::string(2000, 'k') + "&data=x", 400},
      {"an unknown path", "/api/user_storage/drop_all", kForm, pair, 404},
      {"a path with a suffix", "/api/user_storage/get_data/x", kForm, pair, 404},
  };
  for (const BadPost& bad : cases) {
    // Sent as raw text with its own content type, since the broken escapes and foreign formats
    // have to reach the server unchanged.
    const Reply reply = PostRaw(bad.path, bad.body, bad.content_type);
    EXPECT_EQ(reply.status, bad.status) << bad.what;
    EXPECT_EQ(reply.body, "666") << bad.what;
  }
  // None of them stored anything under the real token.
  EXPECT_EQ(Post("/api/user_storage/get_data", {{"token", token}, {"key", "Data"}}).body, kInvalid);
  ExpectStillServing();
}

// The method alone decides here: even "/" answers 405 to GET and PUT, and the GET reply names POST
// in its Allow header.
TEST_P(BadInputTest, OtherMethodsThanPostAreRefused) {
  httplib::Client client = Client();
  for (const std::string path :
       {"/api/user_storage/new_user", "/api/user_storage/get_data", "/api/tools/time", "/"}) {
    const auto got = client.Get(path.c_str());
    // The result is empty when the request itself failed, so it has to be checked before it is
    // dereferenced.
    ASSERT_TRUE(got) << path;
    EXPECT_EQ(got->status, 405) << path;
    EXPECT_EQ(got->body, "666") << path;
    EXPECT_EQ(got->get_header_value("Allow"), "POST");
    // The body is a well-formed form, which leaves the method as the only thing to refuse.
    const auto put = client.Put(path.c_str(), "token=x&key=Data", kForm.c_str());
    ASSERT_TRUE(put) << path;
    EXPECT_EQ(put->status, 405) << path;
  }
  // A GET that looks like a get data request reads nothing, and a GET new user issues nothing.
  EXPECT_EQ(client.Get("/api/user_storage/new_user")->body, "666");
  ExpectStillServing();
}

// Tests both sides of the limit, one byte apart, and then that a refusal does not spoil the same
// client's next request.
TEST_P(BadInputTest, BodiesOverTheLimitAre413AndTheLimitItselfIsAccepted) {
  const std::string token = NewToken();
  const std::string head = "token=" + token + "&key=Data&data=";
  // Pads the whole body, not just the data field, to kLimit. If head took 60 bytes, 2,097,092
  // letters would follow. The letter 'a' needs no escaping, so one character is one byte on the
  // wire.
  const std::string at_limit = head + std::string(kLimit - head.size(), 'a');
  const std::string over_limit = at_limit + "a";

  // The oversized write goes first, while the key is still empty; after the accepted write, the
  // read below could no longer show that nothing was stored.
  const Reply over = PostRaw("/api/user_storage/write_data", over_limit, kForm);
  EXPECT_EQ(over.status, 413);
  EXPECT_EQ(over.body, "666");
  EXPECT_EQ(Post("/api/user_storage/get_data", {{"token", token}, {"key", "Data"}}).body, kInvalid);

  const Reply at = PostRaw("/api/user_storage/write_data", at_limit, kForm);
  EXPECT_EQ(at.status, 200);
  EXPECT_EQ(at.body, "OK");
  // The stored value has the full length of the data field, so a body at the limit is not cut
  // short on the way in or out.
  EXPECT_EQ(Post("/api/user_storage/get_data", {{"token", token}, {"key", "Data"}}).body.size(),
            kLimit - head.size());

  // The same client, after its request was refused, is served again.
  httplib::Client client = Client();
  const auto refused = client.Post("/api/user_storage/write_data", over_limit, kForm.c_str());
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 413);
  // new_user takes no fields, so an empty body is enough to show that the client is served.
  const auto next = client.Post("/api/user_storage/new_user", "", kForm.c_str());
  ASSERT_TRUE(next);
  EXPECT_EQ(next->status, 200);
  ExpectStillServing();
}

// One megabyte is half of kLimit, so the request passes the size check and the token itself is
// looked at. get_data answers with its invalid token text, the other three calls with "666".
TEST_P(BadInputTest, AOneMegabyteTokenIsJustAnUnknownToken) {
  const std::string huge(1024 * 1024, 'T');
  EXPECT_EQ(Post("/api/user_storage/get_data", {{"token", huge}, {"key", "Data"}}).body, kInvalid);
  EXPECT_EQ(Post("/api/user_storage/new_key", {{"token", huge}, {"key", "Data"}}).body, "666");
  EXPECT_EQ(
      Post("/api/user_storage/write_data", {{"token", huge}, {"key", "Data"}, {"data", "x"}}).body,
      "666");
  EXPECT_EQ(Post("/api/user_storage/remove_key", {{"token", huge}, {"key", "Data"}}).body, "666");
  ExpectStillServing();
}

// Runs each test above once on SQLite and once on PostgreSQL, so both must refuse with the same
// statuses and texts.
INSTANTIATE_TEST_SUITE_P(Backends, BadInputTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace storage::testing
