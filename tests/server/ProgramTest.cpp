// The farm-storage program: its command line and its clean stop on a signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/server/RawConnection.hpp"
#include "tests/server/StorageFixture.hpp"
#include "tests/server/StorageProgram.hpp"

namespace storage::testing {
namespace {

// Returns the wait status as the system gives it, not the exit code; callers take it apart with
// WIFEXITED and WEXITSTATUS.
int RunToEnd(const std::vector<std::string>& argv, const std::string& log) {
  ChildProcess process(argv, {log});
  return process.Wait();
}

TEST(ProgramTest, CommandLineIsCheckedBeforeAnythingStarts) {
  TemporaryFolder folder;
  const std::string log = folder.Path() + "/out.log";
  const std::string db = "sqlite:" + folder.Path() + "/storage.sqlite";
  struct Case {
    std::vector<std::string> args;
    int exit_code;
  };
  // Two kinds of failure are told apart: 2 for a command line that is itself wrong, such as port
  // 99999, which is above 65535, and 1 for a well-formed one whose database can't be used. Port 0
  // asks the system for a free port, so those cases don't depend on a fixed one.
  const std::vector<Case> cases = {
      {{"--help"}, 0},
      {{"--listen", "127.0.0.1"}, 2},
      {{"--listen", "127.0.0.1:99999"}, 2},
      {{"--threads", "0"}, 2},
      {{"--max-body", "-5"}, 2},
      {{"--db"}, 2},
      {{"--frobnicate", "1"}, 2},
      {{"--db", "mysql://somewhere", "--listen", "127.0.0.1:0"}, 1},
      {{"--db", "sqlite:/proc/no/such/folder/x.sqlite", "--listen", "127.0.0.1:0"}, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {kStorageProgram};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const int status = RunToEnd(argv, log);
    ASSERT_TRUE(WIFEXITED(status)) << c.args[0];
    EXPECT_EQ(WEXITSTATUS(status), c.exit_code) << c.args[0] << " " << ReadFile(log);
  }
  EXPECT_NE(ReadFile(log).find("--listen HOST:PORT"), std::string::npos) << "the usage text";
}

TEST(ProgramTest, SigtermLetsTheRequestInFlightFinishThenExitsCleanly) {
  TemporaryFolder folder;
  const std::string log = folder.Path() + "/farm-storage.log";
  StorageProgram service("sqlite:" + folder.Path() + "/storage.sqlite", log);

  // A request whose body is only half sent when the signal comes.
  const std::string body = "token=made-up&key=Data";
  RawConnection connection(service.Port());
  // Content-Length announces all 22 bytes but only the first 6, "token=", are sent, so the service
  // has to wait for the other 16.
  connection.Send(
      "POST /api/user_storage/get_data HTTP/1.1\r\nHost: 127.0.0.1\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\nConnection: close\r\n"
      "Content-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, 6));
  // Gives the service time to read the head, so that the request is in flight when the signal
  // comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  service.Process().Signal(SIGTERM);
  // Gives the signal time to take effect before the rest of the body arrives; otherwise the
  // request might be finished before the stop began.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  connection.Send(body.substr(6));
  const std::string answer = connection.ReceiveAll();
  EXPECT_NE(answer.find("HTTP/1.1 200"), std::string::npos) << answer;
  // The token was never issued, so the refusal text, sent with status 200, shows that the whole
  // body was read and handled after the signal.
  EXPECT_NE(answer.find("token invalid"), std::string::npos) << answer;

  const int status = service.Process().Wait();
  // False if SIGTERM itself had killed the process, so this tells a handled signal from the
  // default action.
  ASSERT_TRUE(WIFEXITED(status)) << ReadFile(log);
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(log);
  EXPECT_NE(ReadFile(log).find("stopped"), std::string::npos) << ReadFile(log);
  EXPECT_THROW(RawConnection{service.Port()}, std::runtime_error) << "no longer listening";
}

}  // namespace
}  // namespace storage::testing
