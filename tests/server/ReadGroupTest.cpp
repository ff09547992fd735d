// Downloads read together on an event loop: each form of the group gets its own answer, in
// order, whatever the others ask, and the view of the database a group reads ends with it, so
// the next group sees every write committed in between.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/time/SimulatedClock.hpp"
#include "server/SqliteBackend.hpp"
#include "server/StorageService.hpp"
#include "tests/server/StorageFixture.hpp"

namespace storage::testing {
namespace {

class ReadGroupTest : public ::testing::Test {
 protected:
  // A new user's token.
  std::string NewUser() { return service_.NewUser().body; }
  void Write(const std::string& token, const std::string& key, const std::string& data) {
    ASSERT_EQ(service_.WriteData({{"token", token}, {"key", key}, {"data", data}}).body, kDoneText);
  }
  std::vector<std::string> Bodies(const std::vector<Form>& forms,
                                  std::optional<ReadRoom> room = std::nullopt) {
    std::vector<std::string> bodies;
    for (const Answer& answer : service_.GetDataAtOnce(forms, room)) {
      bodies.push_back(std::to_string(answer.status) + " " + answer.body);
    }
    return bodies;
  }

  TemporaryFolder folder_;
  SqliteBackend backend_{folder_.Path() + "/storage.sqlite"};
  engine::SimulatedClock clock_;
  StorageService service_{backend_, 2, clock_, nullptr, {}, 1};
};

TEST_F(ReadGroupTest, EveryFormOfAGroupGetsItsOwnAnswerInOrder) {
  ASSERT_TRUE(service_.ReadsAtOnce());
  const std::string first = NewUser();
  const std::string second = NewUser();
  Write(first, "Data", "first's save");
  Write(second, "Data", "second's save");
  Write(second, "Other", "second's other");
  ASSERT_EQ(service_.NewKey({{"token", first}, {"key", "Empty"}}).body, kDoneText);

  const std::string invalid = "200 " + std::string(kInvalidTokenText);
  const std::string refused = "400 " + std::string(kFailureText);
  EXPECT_EQ(Bodies({
                {{"token", second}, {"key", "Other"}},
                {{"token", "no such token"}, {"key", "Data"}},
                {{"token", first}, {"key", "Data"}},
                {{"token", first}},
                {{"token", first}, {"key", "Missing"}},
                {{"token", first}, {"key", "Empty"}},
                {{"token", second}, {"key", "Data"}},
                {{"token", first}, {"key", std::string(kMaxKeyBytes + 1, 'k')}},
            }),
            (std::vector<std::string>{"200 second's other", invalid, "200 first's save", refused,
                                      invalid, "200 ", "200 second's save", refused}));
  // A group of one, and a group with nothing to read.
  EXPECT_EQ(Bodies({{{"token", first}, {"key", "Data"}}}),
            std::vector<std::string>{"200 first's save"});
  EXPECT_EQ(Bodies({{{"key", "Data"}}, {}}), (std::vector<std::string>{refused, refused}));
}

TEST_F(ReadGroupTest, TheNextGroupSeesWhatWasCommittedAfterThePreviousOne) {
  const std::string token = NewUser();
  const std::vector<Form> group(3, Form{{"token", token}, {"key", "Data"}});
  for (int round = 0; round < 4; ++round) {
    const std::string save = "save " + std::to_string(round);
    Write(token, "Data", save);
    EXPECT_EQ(Bodies(group), std::vector<std::string>(3, "200 " + save)) << "round " << round;
  }
}

// Slow readers of large values: what the unsent answers can't take is never read.
TEST_F(ReadGroupTest, AGroupReadsNoMoreThanItsRoomAndAnswersTheRest503) {
  const std::string token = NewUser();
  for (const char* key : {"A", "B", "C"}) Write(token, key, std::string(400, key[0]));
  Write(token, "Small", "s");
  const auto form = [&](const char* key) { return Form{{"token", token}, {"key", key}}; };
  const std::vector<Form> group = {form("A"), form("B"), form("Missing"), form("C"), form("Small")};
  const std::string refused = "503 " + std::string(kFailureText);
  const std::string invalid = "200 " + std::string(kInvalidTokenText);
  const auto a = "200 " + std::string(400, 'A');
  const auto b = "200 " + std::string(400, 'B');
  const auto c = "200 " + std::string(400, 'C');
  struct Case {
    ReadRoom room;
    std::vector<std::string> expected;
  };
  for (const Case& shape : {
           // Room for all, or for every value there could be.
           Case{{2000, 1000}, {a, b, invalid, c, "200 s"}},
           // Two of the values, then the small one still fits.
           Case{{850, 1000}, {a, b, invalid, refused, "200 s"}},
           // The first read without a look at its size (the room is above any value), then
           // only what is left.
           Case{{1050, 1000}, {a, b, invalid, refused, "200 s"}},
           Case{{0, 1000}, {refused, refused, invalid, refused, refused}},
       }) {
    SCOPED_TRACE(::testing::Message() << shape.room.bytes << " bytes of room");
    EXPECT_EQ(Bodies(group, shape.room), shape.expected);
  }
}

}  // namespace
}  // namespace storage::testing
