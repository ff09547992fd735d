// The page's files served beside the storage API: content types, "/" as the page, and nothing
// outside the folder whatever the path or a link in it says; the API answers as before.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/StorageServer.hpp"
#include "tests/server/RawConnection.hpp"
#include "tests/server/StorageFixture.hpp"

namespace storage::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The whole answer to one request sent as raw bytes (the path exactly as written).
std::string Get(int port, const std::string& target) {
  RawConnection connection(port);
  connection.Send("GET " + target + " HTTP/1.1\r\nHost: farm\r\nConnection: close\r\n\r\n");
  return connection.ReceiveAll();
}

class WebFilesTest : public StorageFixture {
 protected:
  void Configure(ServerOptions& options) override {
    const std::filesystem::path root = std::filesystem::path(files_.Path()) / "web";
    WriteFile(root / "index.html", "<!doctype html><title>Ферма</title>");
    WriteFile(root / "farm.wasm", std::string("\0asm", 4));
    WriteFile(root / "farm.js", "var Module;");
    WriteFile(root / "sub/page.json", "{}");
    WriteFile(std::filesystem::path(files_.Path()) / "secret.txt", "token of another player");
    std::filesystem::create_symlink(std::filesystem::path(files_.Path()) / "secret.txt",
                                    root / "link.txt");
    options.web_root = root.string();
  }

  TemporaryFolder files_;
};

TEST_P(WebFilesTest, ServesTheFilesWithTheirTypesAndTheApiBesideThem) {
  struct Case {
    const char* target;
    const char* type;
    const char* body;
  } cases[] = {
      {"/", "text/html; charset=utf-8", "<title>Ферма</title>"},
      {"/index.html", "text/html; charset=utf-8", "<title>Ферма</title>"},
      {"/farm.js", "text/javascript; charset=utf-8", "var Module;"},
      {"/sub/page.json", "application/json", "{}"},
      {"/farm.wasm?v=2", "application/wasm", "asm"},
  };
  for (const Case& c : cases) {
    const std::string answer = Get(Port(), c.target);
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 200")) << c.target;
    EXPECT_THAT(answer, HasSubstr(std::string("Content-Type: ") + c.type + "\r\n")) << c.target;
    EXPECT_THAT(answer, HasSubstr(c.body)) << c.target;
  }
  const Reply user = Post("/api/user_storage/new_user", {});
  EXPECT_EQ(user.status, 200);
  EXPECT_NE(user.body, "666");
}

TEST_P(WebFilesTest, NothingOutsideTheFolderAndNoListings) {
  for (const char* target : {"/../secret.txt", "/%2e%2e/secret.txt", "/sub/../../secret.txt",
                             "/link.txt", "/sub", "/sub/", "/missing.js", "/index.html%00.js"}) {
    const std::string answer = Get(Port(), target);
    EXPECT_THAT(answer, Not(HasSubstr("token of another player"))) << target;
    EXPECT_THAT(answer, Not(StartsWith("HTTP/1.1 200"))) << target;
  }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, WebFilesTest, ::testing::Values(Backend::Sqlite), BackendName);

// Without a folder the service takes form posts only, as before.
class NoWebFilesTest : public StorageFixture {};

TEST_P(NoWebFilesTest, GetIsRefused) {
  EXPECT_THAT(Get(Port(), "/"), StartsWith("HTTP/1.1 405"));
}

INSTANTIATE_TEST_SUITE_P(Sqlite, NoWebFilesTest, ::testing::Values(Backend::Sqlite), BackendName);

}  // namespace
}  // namespace storage::testing
