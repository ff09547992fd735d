// Test fixture: a storage server on a free loopback port, on SQLite or PostgreSQL.
#include "tests/server/StorageFixture.hpp"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "tests/server/TestPostgres.hpp"

namespace storage::testing {

// Suffix gtest appends to each parameterized test's name, so it must stay alphanumeric and differ
// between backends.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

TemporaryFolder::TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/farm-storage-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern holds the real path only after this call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("can't make a temporary folder");
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void StorageFixture::SetUp() {
  if (GetParam() == Backend::Sqlite) {
    folder_ = std::make_unique<TemporaryFolder>();
    database_url_ = "sqlite:" + folder_->Path() + "/storage.sqlite";
  } else {
    try {
      database_url_ = PostgresUrl();
    } catch (const std::exception& error) {
      // FAIL returns from SetUp, leaving server_ null; gtest still runs TearDown, which checks for
      // that.
      FAIL() << error.what();
    }
  }
  ServerOptions options;
  options.port = 0;
  options.threads = 8;
  // The callback holds this and locks because server threads may log while a test reads log_.
  options.log = [this](const std::string& line) {
    std::lock_guard lock(log_mutex_);
    log_.push_back(line);
  };
  // Runs after the defaults, so an override can replace them, and before options is moved into the
  // server.
  Configure(options);
  server_ = std::make_unique<StorageServer>(OpenBackend(database_url_), std::move(options));
  server_->Start();
}

void StorageFixture::TearDown() {
  // The server goes before the folder, since its SQLite file lives there.
  if (server_) server_->Stop();
  server_.reset();
  folder_.reset();
}

httplib::Client StorageFixture::Client() const {
  httplib::Client client("127.0.0.1", server_->Port());
  client.set_tcp_nodelay(true);
  client.set_read_timeout(30);
  client.set_write_timeout(30);
  return client;
}

namespace {

Reply ToReply(const httplib::Result& result) {
  if (!result) {
    // Non-fatal: the test goes on with an empty Reply, whose status is 0.
    ADD_FAILURE() << "no answer: " << httplib::to_string(result.error());
    return {};
  }
  return {result->status, result->body};
}

}  // namespace

Reply StorageFixture::Post(const std::string& path, const httplib::Params& form) const {
  httplib::Client client = Client();
  return ToReply(client.Post(path.c_str(), form));
}

Reply StorageFixture::PostRaw(const std::string& path, const std::string& body,
                              const std::string& content_type) const {
  httplib::Client client = Client();
  return ToReply(client.Post(path.c_str(), body, content_type.c_str()));
}

std::string StorageFixture::NewToken() const {
  const Reply reply = Post("/api/user_storage/new_user", {});
  // These checks don't stop the test, so a bad or empty body is still returned.
  EXPECT_EQ(reply.status, 200);
  EXPECT_NE(reply.body, "666");
  EXPECT_FALSE(reply.body.empty());
  return reply.body;
}

std::vector<std::string> StorageFixture::LogLines() {
  // Copies under the lock, so the caller's lines stay unchanged while logging continues.
  std::lock_guard lock(log_mutex_);
  return log_;
}

}  // namespace storage::testing
