// The storage probe walks every request once against the real service, waits for a line of
// input after each step, and never prints the token it was given.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "game/persistence/Person.hpp"
#include "tests/game/persistence/SaveScene.hpp"

namespace farm {
namespace {

TEST(Person, WalksTheRequestsOnceWithANewTokenItDoesNotShow) {
  StorageProcess service;
  std::istringstream in("\n\n\n\n\n");
  std::ostringstream out;
  EXPECT_EQ(Person::Main({"ignored"}, service.address, in, out), 0);
  const std::string text = out.str();
  EXPECT_THAT(text,
              ::testing::MatchesRegex("new_user: a token of [0-9]+ characters \\(not shown\\)\n"
                                      "new_key: OK\nwrite_data: OK\nget_data: test\n"
                                      "remove_key: OK\n"));
  EXPECT_TRUE(in.eof() || in.peek() == std::char_traits<char>::eof());
}

TEST(Person, SaysSoWhenTheServiceIsNotThere) {
  StorageProcess service;
  const std::string gone = service.address;
  service.server->Stop();
  std::istringstream in("\n");
  std::ostringstream out;
  EXPECT_EQ(Person::Main({}, gone, in, out), 1);
  EXPECT_THAT(out.str(), ::testing::StartsWith("new_user: no answer: "));
}

}  // namespace
}  // namespace farm
