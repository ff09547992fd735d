// Test fixture: a storage server on a free loopback port, on SQLite (a file in a temporary
// folder) or on the test program's PostgreSQL server, reached through a real HTTP client.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "server/StorageServer.hpp"

namespace storage::testing {

enum class Backend { Sqlite, Postgres };

std::string BackendName(const ::testing::TestParamInfo<Backend>& info);
inline void PrintTo(Backend backend, std::ostream* out) {
  *out << (backend == Backend::Sqlite ? "SQLite" : "PostgreSQL");
}

// A temporary folder, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// A form post's answer: status and body.
struct Reply {
  int status = 0;
  std::string body;
};

class StorageFixture : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Changes the options before the server starts (called from SetUp).
  virtual void Configure(ServerOptions& /*options*/) {}

  // The database URL of the backend under test.
  std::string DatabaseUrl() const { return database_url_; }
  int Port() const { return server_->Port(); }
  httplib::Client Client() const;

  // Posts a URL-encoded form; a transport failure fails the test (status 0).
  Reply Post(const std::string& path, const httplib::Params& form) const;
  // Posts a raw body with a content type of choice.
  Reply PostRaw(const std::string& path, const std::string& body,
                const std::string& content_type) const;
  // A fresh token from the service (the test fails if the answer is not one).
  std::string NewToken() const;

  std::vector<std::string> LogLines();

  std::unique_ptr<TemporaryFolder> folder_;
  std::string database_url_;
  std::unique_ptr<StorageServer> server_;
  std::mutex log_mutex_;
  std::vector<std::string> log_;
};

}  // namespace storage::testing
