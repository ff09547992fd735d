// The server around the protocol: its log, its port, what it keeps in the database, and
// many clients at once.
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Log.hpp"
#include "server/SqliteBackend.hpp"
#include "server/Tokens.hpp"
#include "tests/server/ChildProcess.hpp"
#include "tests/server/RawConnection.hpp"
#include "tests/server/StorageFixture.hpp"

namespace storage::testing {
namespace {

// Starts storage servers and talks to them over loopback, through httplib, bare sockets and the
// fixture's own calls. Besides the answers, the tests examine what a server leaves behind: its log
// lines and the bytes in its database files. A log line can come later than its answer, so checks
// on a running server poll for it up to a deadline. The fixture classes are separate so that each
// suite can be run on its own choice of backends.
class ServerTest : public StorageFixture {};

// Request lines the platform's log took, however they were gathered into writes.
int LoggedTimeRequests(const engine::LogCapture& capture) {
  int count = 0;
  for (const std::string& written : capture.Lines()) {
    // The search goes on after each match, so a single write holding three request lines adds 3.
    for (std::size_t at = written.find("POST /api/tools/time status=200"); at != std::string::npos;
         at = written.find("POST /api/tools/time status=200", at + 1)) {
      ++count;
    }
  }
  return count;
}

// The platform's log takes a loop's request lines in batches: a line still reaches it while
// no other request comes, and every line is written before the service stops.
TEST(PlatformLogTest, RequestLinesReachItWhileIdleAndNoneIsLostAtStop) {
  // Declared before the server, so it is there for the first line and outlives the last.
  engine::LogCapture capture;
  TemporaryFolder folder;
  ServerOptions options;
  // Port 0 lets the system choose a free port, which Start returns.
  options.port = 0;
  options.threads = 2;
  StorageServer server(OpenBackend("sqlite:" + folder.Path() + "/storage.sqlite"), options);
  httplib::Client client("127.0.0.1", server.Start());
  ASSERT_TRUE(client.Post("/api/tools/time", "", "application/x-www-form-urlencoded"));
  // Waits up to 5 seconds without sending anything, because another request could itself push the
  // first line out.
  for (int waited = 0; waited < 500 && LoggedTimeRequests(capture) == 0; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(LoggedTimeRequests(capture), 1);
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(client.Post("/api/tools/time", "", "application/x-www-form-urlencoded"));
  }
  server.Stop();
  // One request before and 50 after make 51. There is no polling here: the lines must have been
  // written by the time Stop returns.
  EXPECT_EQ(LoggedTimeRequests(capture), 51);
}

TEST_P(ServerTest, LogsOneLinePerRequestAndNeverATokenOrADocument) {
  const std::string token = NewToken();
  const std::string document = "<DATA secret-marker=\"1\" />";
  Post("/api/user_storage/new_key", {{"token", token}, {"key", "Data"}});
  Post("/api/user_storage/write_data", {{"token", token}, {"key", "Data"}, {"data", document}});
  Post("/api/user_storage/get_data", {{"token", token}, {"key", "Data"}});
  // An escaped line feed in the path must not start a forged line of its own.
  PostRaw("/api/user_storage/get_data%0Aforged", "", "text/plain");

  // A line is written just after its answer is sent.
  std::vector<std::string> lines = LogLines();
  // Five requests were made: one for the token, three on its key and one with the odd path.
  for (int wait = 0; lines.size() < 5 && wait < 500; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    lines = LogLines();
  }
  ASSERT_EQ(lines.size(), 5u);
  // The whole line has to match, and \S+ allows no blank or line break in the path. The duration
  // may be in exponent form, hence the e and the signs.
  const std::regex shape(R"(POST /\S+ status=\d{3} in=\d+ out=\d+ ms=[0-9.e+-]+( failed)?)");
  for (const std::string& line : lines) {
    EXPECT_TRUE(std::regex_match(line, shape)) << line;
    EXPECT_EQ(line.find(token), std::string::npos) << line;
    EXPECT_EQ(line.find("secret-marker"), std::string::npos) << line;
  }
  // Workers log in the order they finish, not always in the order of the requests.
  const auto logged = [&](const std::string& part) {
    for (const std::string& line : lines) {
      if (line.find(part) != std::string::npos) return line;
    }
    return std::string();
  };
  EXPECT_NE(logged("POST /api/user_storage/write_data status=200 in="), "");
  const std::string forged = logged("forged");
  // The decoded line feed is logged as a question mark, which keeps the path on one line.
  EXPECT_NE(forged.find("/api/user_storage/get_data?forged status=404"), std::string::npos)
      << forged;
  EXPECT_NE(forged.find(" failed"), std::string::npos) << forged;
}

TEST_P(ServerTest, ManyClientsAtOnceAreAllServed) {
  constexpr int kClients = 16;
  constexpr int kRounds = 20;
  std::atomic<int> failures = 0;
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    // The client's number is captured by value because the loop changes it while threads run. The
    // rest can be shared by reference, since all threads are joined before the test ends, and the
    // failure count is atomic.
    clients.emplace_back([&, c] {
      httplib::Client client = Client();
      const auto issued = client.Post("/api/user_storage/new_user", httplib::Params{});
      if (!issued || issued->body == "666") {
        ++failures;
        return;
      }
      for (int r = 0; r < kRounds; ++r) {
        // The value names its client and round, such as 3:7 followed by 10240 letters, so an old
        // value or another client's can't pass for the right one.
        const std::string value =
            std::to_string(c) + ":" + std::to_string(r) + std::string(10 * 1024, 'v');
        const auto written =
            client.Post("/api/user_storage/write_data",
                        httplib::Params{{"token", issued->body}, {"key", "Data"}, {"data", value}});
        const auto read = client.Post("/api/user_storage/get_data",
                                      httplib::Params{{"token", issued->body}, {"key", "Data"}});
        // The null checks come first, since a request without an answer has no body to look at.
        if (!written || written->body != "OK" || !read || read->body != value) ++failures;
      }
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

// One worker, so that each request is served by the worker that served the one before.
class OneWorkerServerTest : public StorageFixture {
 protected:
  void Configure(ServerOptions& options) override { options.threads = 1; }

  // Polls for up to 5 seconds and returns the first line containing the part. On a timeout it
  // returns a text that says so, which makes the caller's check fail with a readable message.
  std::string LoggedLine(const std::string& part) {
    for (int wait = 0; wait < 500; ++wait) {
      for (const std::string& line : LogLines()) {
        if (line.find(part) != std::string::npos) return line;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "no line with " + part;
  }
};

TEST_P(OneWorkerServerTest, LogFiguresBelongToTheRequestTheyAreLoggedFor) {
  ASSERT_EQ(Post("/api/tools/time", {}).status, 200);
  // Makes a wrong duration visible: measured from the request before, the refused one would be
  // logged with about 300 ms instead of 0.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  // A request line refused while it is read: the time since the request before
  // is not its duration.
  {
    RawConnection connection(Port());
    connection.Send("GARBAGE\r\n\r\n");
    connection.EndSending();
  }
  const std::string refused = LoggedLine("GARBAGE");
  EXPECT_NE(refused.find(" status=400 "), std::string::npos) << refused;
  EXPECT_NE(refused.find(" ms=0 failed"), std::string::npos) << refused;

  // A chunked body declares no length: the bytes that came in count.
  const std::string body = "token=made-up&key=Data";
  {
    RawConnection connection(Port());
    char size[16];
    // The chunk size is written in hexadecimal: the body has 22 bytes, so 16 is sent, while the
    // log is expected to say in=22.
    std::snprintf(size, sizeof(size), "%zx", body.size());
    connection.Send(
        "POST /api/user_storage/get_data HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n" +
        std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n");
    // ReceiveAll reads until the server closes, which the Connection: close header asks for. On a
    // connection kept open it would sit until its timeout.
    EXPECT_NE(connection.ReceiveAll().find("token invalid"), std::string::npos);
  }
  EXPECT_NE(LoggedLine("get_data").find(" in=" + std::to_string(body.size()) + " "),
            std::string::npos)
      << LoggedLine("get_data");
}

INSTANTIATE_TEST_SUITE_P(Backends, OneWorkerServerTest, ::testing::Values(Backend::Sqlite),
                         BackendName);

class PostgresServerTest : public StorageFixture {};

TEST_P(PostgresServerTest, RequestsGoOnWhenTheDatabaseDropsTheServicesConnections) {
  const std::string token = NewToken();
  ASSERT_EQ(
      Post("/api/user_storage/write_data", {{"token", token}, {"key", "Data"}, {"data", "before"}})
          .body,
      "OK");

  // What a database restart or a failover does to the connections the service holds.
  PGconn* admin = PQconnectdb(DatabaseUrl().c_str());
  ASSERT_EQ(PQstatus(admin), CONNECTION_OK) << PQerrorMessage(admin);
  // The query leaves out its own session, which has to live to return the count, and the
  // database's background processes. It has no filter on the database name, so sessions on other
  // databases of the same PostgreSQL server are ended too.
  PGresult* killed = PQexec(admin,
                            "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity"
                            " WHERE backend_type = 'client backend' AND pid <> pg_backend_pid()");
  ASSERT_EQ(PQresultStatus(killed), PGRES_TUPLES_OK) << PQerrorMessage(admin);
  // With a count of 0 nothing would have been dropped, and the requests below would prove nothing.
  EXPECT_NE(std::string(PQgetvalue(killed, 0, 0)), "0");
  PQclear(killed);
  PQfinish(admin);

  // The first request after the drop must already get its normal answer, so the dead connection
  // has to be replaced within that request.
  EXPECT_EQ(Post("/api/user_storage/get_data", {{"token", token}, {"key", "Data"}}).body, "before");
  EXPECT_EQ(
      Post("/api/user_storage/write_data", {{"token", token}, {"key", "Data"}, {"data", "after"}})
          .body,
      "OK");
  EXPECT_EQ(Post("/api/user_storage/get_data", {{"token", token}, {"key", "Data"}}).body, "after");
}

INSTANTIATE_TEST_SUITE_P(Backends, PostgresServerTest, ::testing::Values(Backend::Postgres),
                         BackendName);

class SqliteServerTest : public StorageFixture {};

TEST_P(SqliteServerTest, TheDatabaseHoldsTokenHashesButNeverATokenOrAHashOfTheWrongKind) {
  const std::string token = NewToken();
  Post("/api/user_storage/write_data", {{"token", token}, {"key", "Data"}, {"data", "farm"}});
  // Stopped first, so that the server isn't writing to the files while they are read.
  server_->Stop();

  std::string stored;
  // Recent commits may still be only in the write-ahead log beside the main file, so both are
  // searched. The substr call cuts the 7 characters of "sqlite:" off the URL to get the path.
  for (const char* suffix : {"", "-wal"}) {
    stored += ReadFile(DatabaseUrl().substr(7) + suffix);
  }
  // Guards the next check: a token would also be absent from files that were empty or the wrong
  // ones.
  ASSERT_NE(stored.find("farm"), std::string::npos) << "the files read are the database";
  EXPECT_EQ(stored.find(token), std::string::npos);
  EXPECT_NE(stored.find(HashToken(token)), std::string::npos);
}

TEST_P(SqliteServerTest, ASecondServerCannotTakeAPortInUse) {
  ServerOptions options;
  options.port = Port();
  options.log = [](const std::string&) {};
  StorageServer second(OpenBackend(DatabaseUrl()), options);
  // The port must be refused outright. If both servers listened with SO_REUSEPORT, Linux could let
  // them share it and split the clients between them.
  EXPECT_THROW(second.Listen(), std::runtime_error);
  EXPECT_FALSE(NewToken().empty()) << "the first server still serves";
}

INSTANTIATE_TEST_SUITE_P(Backends, SqliteServerTest, ::testing::Values(Backend::Sqlite),
                         BackendName);

}  // namespace
}  // namespace storage::testing
