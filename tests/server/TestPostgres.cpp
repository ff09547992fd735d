// Test helper: a throwaway PostgreSQL server in a temporary folder, started the first time
// a test of the program asks for it and stopped when the program ends.
#include "tests/server/TestPostgres.hpp"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

#include "tests/server/ChildProcess.hpp"

namespace storage::testing {

namespace {

namespace fs = std::filesystem;

constexpr const char* kPostgresBin = "/usr/lib/postgresql/15/bin";

// A port nobody listens on right now. The server listens on its unix socket only; the port
// names the socket file.
int FreePort() {
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (sock < 0 || bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (sock >= 0) close(sock);
    throw std::runtime_error("no free port");
  }
  close(sock);
  return ntohs(address.sin_port);
}

class PostgresServer {
 public:
  PostgresServer() {
    try {
      Start();
    } catch (...) {
      Stop();
      throw;
    }
  }

  ~PostgresServer() { Stop(); }

  const std::string& Url() const { return url_; }

 private:
  void Start() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/farm-pg-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("can't make a temporary folder");
    folder_ = pattern;

    // PostgreSQL refuses to run as root: the test then runs it as the postgres user.
    ChildOptions options;
    if (geteuid() == 0) {
      const passwd* user = getpwnam("postgres");
      if (!user) throw std::runtime_error("running as root and there is no postgres user");
      options.uid = user->pw_uid;
      options.gid = user->pw_gid;
      if (chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) {
        throw std::runtime_error("can't hand " + folder_.string() + " to the postgres user");
      }
    }
    const fs::path bin = kPostgresBin;
    const std::string data = (folder_ / "data").string();
    const std::string log = (folder_ / "server.log").string();
    options.log_path = log;

    ChildProcess initdb({(bin / "initdb").string(), "-D", data, "-A", "trust", "-U", "farm", "-E",
                         "UTF8", "-N", "--no-instructions"},
                        options);
    if (const int status = initdb.Wait(); status != 0) {
      throw std::runtime_error((bin / "initdb").string() + " failed (wait status " +
                               std::to_string(status) + "):\n" + ReadFile(log));
    }

    const int port = FreePort();
    options.death_signal = SIGQUIT;
    // fsync off: a throwaway database; the durability under test is the service's.
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{(bin / "postgres").string(), "-D", data, "-k", folder_.string(),
                                 "-p", std::to_string(port), "-F", "-c", "listen_addresses=", "-c",
                                 "max_connections=300"},
        options);
    url_ = "postgresql:///postgres?host=" + folder_.string() + "&port=" + std::to_string(port) +
           "&user=farm";

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (PQping(url_.c_str()) != PQPING_OK) {
      if (!server_->Running() || std::chrono::steady_clock::now() > deadline) {
        throw std::runtime_error("PostgreSQL did not start:\n" + ReadFile(log));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  void Stop() {
    if (server_) {
      server_->Signal(SIGINT);  // fast shutdown
      server_->Wait();
      server_.reset();
    }
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }

  fs::path folder_;
  std::unique_ptr<ChildProcess> server_;
  std::string url_;
};

// One server per test program: started on first use, stopped when the program ends.
class PostgresEnvironment final : public ::testing::Environment {
 public:
  void TearDown() override { server_.reset(); }

  const std::string& Url() {
    if (!server_) server_ = std::make_unique<PostgresServer>();
    return server_->Url();
  }

 private:
  std::unique_ptr<PostgresServer> server_;
};

PostgresEnvironment* const environment =
    static_cast<PostgresEnvironment*>(::testing::AddGlobalTestEnvironment(new PostgresEnvironment));

}  // namespace

std::string PostgresUrl() {
  return environment->Url();
}

}  // namespace storage::testing
