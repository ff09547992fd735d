// The page's files served beside the storage API: content types, "/" as the page, nothing
// outside the folder whatever the path or a link in it says, the precompressed copy the client
// accepts, validators and how long each file may be kept, and HEAD; the API answers as before.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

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
std::string Get(int port, const std::string& target, const std::string& headers = "") {
  RawConnection connection(port);
  connection.Send("GET " + target + " HTTP/1.1\r\nHost: farm\r\n" + headers +
                  "Connection: close\r\n\r\n");
  return connection.ReceiveAll();
}

// One answer taken apart: its head (status line and headers) and what follows it.
struct Answer {
  std::string head;
  std::string body;

  explicit Answer(const std::string& whole) {
    const std::size_t end = whole.find("\r\n\r\n");
    head = whole.substr(0, end == std::string::npos ? whole.size() : end + 4);
    if (end != std::string::npos) body = whole.substr(end + 4);
  }
  // 0 unless the answer starts with a status line.
  int Status() const {
    if (head.rfind("HTTP/1.1 ", 0) != 0 || head.size() < 12) return 0;
    const std::string code = head.substr(9, 3);
    return code.find_first_not_of("0123456789") == std::string::npos ? std::stoi(code) : 0;
  }
  // The value of the header of that name, none when it is not there.
  std::optional<std::string> Header(const std::string& name) const {
    const std::size_t at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos) return std::nullopt;
    const std::size_t begin = at + name.size() + 4;
    return head.substr(begin, head.find("\r\n", begin) - begin);
  }
};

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

// The program's files under a name with their content hash, with a brotli and a gzip copy of
// the wasm beside it, and a page without copies.
class PackedWebFilesTest : public StorageFixture {
 protected:
  static constexpr const char* kWasm = "/farm.0123456789abcdef.wasm";

  void Configure(ServerOptions& options) override {
    WriteFile(Root() / "index.html", "<!doctype html><title>Ферма</title>");
    WriteFile(Root() / "farm.0123456789abcdef.wasm", "the plain program");
    WriteFile(Root() / "farm.0123456789abcdef.wasm.br", "the program in brotli");
    WriteFile(Root() / "farm.0123456789abcdef.wasm.gz", "the program in gzip");
    options.web_root = Root().string();
  }
  std::filesystem::path Root() const { return std::filesystem::path(files_.Path()) / "web"; }

  TemporaryFolder files_;
};

TEST_P(PackedWebFilesTest, SendsTheBestCopyTheClientAccepts) {
  struct Case {
    const char* accept;  // nullptr: no Accept-Encoding at all
    const char* encoding;
    const char* body;
  } cases[] = {
      {nullptr, nullptr, "the plain program"},
      {"gzip, deflate, br, zstd", "br", "the program in brotli"},
      {"gzip", "gzip", "the program in gzip"},
      {"x-gzip", "gzip", "the program in gzip"},
      {"BR", "br", "the program in brotli"},
      {"br;q=0, gzip", "gzip", "the program in gzip"},
      {"gzip;q=1.0, br;q=0.5", "gzip", "the program in gzip"},
      {"gzip;q=0.5, br ; q=0.501", "br", "the program in brotli"},
      {"*", "br", "the program in brotli"},
      {"*;q=0.2, br;q=0", "gzip", "the program in gzip"},
      {"identity", nullptr, "the plain program"},
      {"deflate, compress", nullptr, "the plain program"},
      {"", nullptr, "the plain program"},
      // Weights that are not weights count as not said.
      {"br;q=2, gzip;q=abc", nullptr, "the plain program"},
      {"br;level=3, gzip", "gzip", "the program in gzip"},
  };
  std::vector<std::string> tags;
  for (const Case& c : cases) {
    const std::string header = c.accept ? std::string("Accept-Encoding: ") + c.accept + "\r\n" : "";
    const Answer answer(Get(Port(), kWasm, header));
    const std::string what = c.accept ? c.accept : "(none)";
    EXPECT_EQ(answer.Status(), 200) << what;
    EXPECT_EQ(answer.body, c.body) << what;
    EXPECT_EQ(answer.Header("Content-Encoding"),
              c.encoding ? std::optional<std::string>(c.encoding) : std::nullopt)
        << what;
    EXPECT_EQ(answer.Header("Content-Type"), "application/wasm") << what;
    EXPECT_EQ(answer.Header("Content-Length"), std::to_string(answer.body.size())) << what;
    EXPECT_EQ(answer.Header("Vary"), "Accept-Encoding") << what;
    tags.push_back(answer.Header("ETag").value_or(""));
  }
  // Each body has a tag of its own, so a cache never takes one encoding for another.
  EXPECT_NE(tags[0], tags[1]);
  EXPECT_NE(tags[1], tags[2]);
  EXPECT_NE(tags[0], tags[2]);
}

TEST_P(PackedWebFilesTest, ACopyOlderThanItsFileIsNotSent) {
  const auto now = std::filesystem::file_time_type::clock::now();
  std::filesystem::last_write_time(Root() / "farm.0123456789abcdef.wasm.br",
                                   now - std::chrono::hours(1));
  std::filesystem::last_write_time(Root() / "farm.0123456789abcdef.wasm", now);
  std::filesystem::last_write_time(Root() / "farm.0123456789abcdef.wasm.gz", now);
  const Answer answer(Get(Port(), kWasm, "Accept-Encoding: br, gzip\r\n"));
  EXPECT_EQ(answer.body, "the program in gzip");
  const Answer page(Get(Port(), "/", "Accept-Encoding: br, gzip\r\n"));
  EXPECT_EQ(page.body, "<!doctype html><title>Ферма</title>") << "a file without copies";
  EXPECT_EQ(page.Header("Content-Encoding"), std::nullopt);
}

TEST_P(PackedWebFilesTest, HashedNamesAreKeptForAYearAndThePageIsAskedForEachTime) {
  const Answer program(Get(Port(), kWasm));
  EXPECT_EQ(program.Header("Cache-Control"), "public, max-age=31536000, immutable");
  const Answer page(Get(Port(), "/"));
  EXPECT_EQ(page.Header("Cache-Control"), "no-cache");
  const std::optional<std::string> tag = page.Header("ETag");
  ASSERT_TRUE(tag);

  // The client's copy is current: 304, the validators again and nothing that speaks of a body.
  for (const std::string& condition : {*tag, "W/" + *tag, "\"other\", " + *tag, std::string("*")}) {
    const std::string whole = Get(Port(), "/", "If-None-Match: " + condition + "\r\n");
    const Answer same(whole);
    EXPECT_EQ(same.Status(), 304) << condition;
    EXPECT_EQ(same.body, "") << condition;
    EXPECT_EQ(same.Header("ETag"), tag) << condition;
    EXPECT_EQ(same.Header("Cache-Control"), "no-cache") << condition;
    EXPECT_EQ(same.Header("Content-Length"), std::nullopt) << condition;
  }
  EXPECT_EQ(Answer(Get(Port(), "/", "If-None-Match: \"other\"\r\n")).Status(), 200);
  // A gzip copy's tag does not stand for the brotli copy the client would get now.
  const Answer gzip(Get(Port(), kWasm, "Accept-Encoding: gzip\r\n"));
  const Answer asked(
      Get(Port(), kWasm,
          "Accept-Encoding: br\r\nIf-None-Match: " + gzip.Header("ETag").value_or("") + "\r\n"));
  EXPECT_EQ(asked.Status(), 200);
  EXPECT_EQ(asked.body, "the program in brotli");

  // A new page gets a new tag: the old one no longer matches.
  WriteFile(Root() / "index.html", "<!doctype html><title>Ферма, новая</title>");
  const Answer changed(Get(Port(), "/", "If-None-Match: " + *tag + "\r\n"));
  EXPECT_EQ(changed.Status(), 200);
  EXPECT_NE(changed.Header("ETag"), tag);
  EXPECT_THAT(changed.body, HasSubstr("новая"));
}

// HEAD gets the head a GET gets, its length included, and nothing after it: on a kept-alive
// connection the next answer follows right away.
TEST_P(PackedWebFilesTest, HeadAnswersWithTheHeadOfAGetAlone) {
  const Answer get(Get(Port(), kWasm, "Accept-Encoding: br\r\n"));
  RawConnection connection(Port());
  connection.Send(std::string("HEAD ") + kWasm +
                  " HTTP/1.1\r\nHost: farm\r\nAccept-Encoding: br\r\n\r\n" +
                  "HEAD /missing.js HTTP/1.1\r\nHost: farm\r\n\r\n" +
                  "GET /index.html HTTP/1.1\r\nHost: farm\r\nConnection: close\r\n\r\n");
  const std::string stream = connection.ReceiveAll();

  const Answer head(stream);
  EXPECT_EQ(head.Status(), 200);
  EXPECT_EQ(head.Header("Content-Length"), std::to_string(get.body.size()));
  for (const char* name : {"Content-Type", "Content-Encoding", "ETag", "Cache-Control", "Vary"}) {
    EXPECT_EQ(head.Header(name), get.Header(name)) << name;
  }
  const Answer missing(head.body);
  EXPECT_EQ(missing.Status(), 404) << "the next answer comes right after the first head";
  EXPECT_EQ(missing.Header("Content-Length"), std::to_string(std::string("not found").size()));
  const Answer page(missing.body);
  EXPECT_EQ(page.Status(), 200) << "the third answer comes right after the second head";
  EXPECT_EQ(page.body, "<!doctype html><title>Ферма</title>");
}

TEST(StaticFilesNames, AContentHashIsEightToSixtyFourLowerCaseHexDigitsBeforeTheExtension) {
  struct Case {
    const char* name;
    bool hashed;
  } cases[] = {
      {"farm.0123456789abcdef.wasm", true},
      {"icon-192.8387aafd337500a7.png", true},
      {"farm.deadbeef.js", true},
      {"sub/farm.0123456789abcdef.data", true},
      {"farm.wasm", false},
      {"index.html", false},
      {"farm.0123456.js", false},
      {"farm.0123456789ABCDEF.js", false},
      {"farm.0123456789abcdeg.js", false},
      {"sw.js", false},
      {"0123456789abcdef.js", false},
      {"farm.0123456789abcdef", false},
  };
  for (const Case& c : cases) EXPECT_EQ(StaticFiles::IsContentHashed(c.name), c.hashed) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Sqlite, WebFilesTest, ::testing::Values(Backend::Sqlite), BackendName);
INSTANTIATE_TEST_SUITE_P(Sqlite, PackedWebFilesTest, ::testing::Values(Backend::Sqlite),
                         BackendName);

// Without a folder the service takes form posts only, as before.
class NoWebFilesTest : public StorageFixture {};

TEST_P(NoWebFilesTest, GetAndHeadAreRefused) {
  EXPECT_THAT(Get(Port(), "/"), StartsWith("HTTP/1.1 405"));
  // The refusal's body is not sent to a HEAD: the next request's answer follows its head.
  RawConnection connection(Port());
  connection.Send(
      "HEAD /api/user_storage/new_user HTTP/1.1\r\nHost: farm\r\n\r\n"
      "POST /api/tools/time HTTP/1.1\r\nHost: farm\r\nContent-Length: 0\r\n"
      "Connection: close\r\n\r\n");
  const Answer head(connection.ReceiveAll());
  EXPECT_EQ(head.Status(), 405);
  EXPECT_EQ(head.Header("Allow"), "POST");
  EXPECT_EQ(head.Header("Content-Length"), "3");
  const Answer time(head.body);
  EXPECT_EQ(time.Status(), 200);
  EXPECT_NE(time.body, "666");
  EXPECT_FALSE(time.body.empty());
}

INSTANTIATE_TEST_SUITE_P(Sqlite, NoWebFilesTest, ::testing::Values(Backend::Sqlite), BackendName);

}  // namespace
}  // namespace storage::testing
