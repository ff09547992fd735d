// The request reader keeps within its bounds however the bytes arrive, and reads the same
// request whether it comes whole or a byte at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/RequestParser.hpp"

namespace storage::testing {
namespace {

// Drives RequestParser with literal byte strings under tiny limits, so that a few dozen bytes are
// enough to cross a bound. The table test runs each case twice through Read, whole and in single
// bytes, with a new parser each time, and expects the same outcome from both. The other two tests
// work on a parser directly: one feeds a line that never ends, the other takes one parser through
// several requests with a Reset between them.
HttpLimits SmallLimits() {
  HttpLimits limits;
  limits.request_line = 64;
  limits.header_line = 64;
  limits.header_count = 8;
  limits.head = 256;
  limits.body = 32;
  return limits;
}

struct Outcome {
  RequestParser::State state;
  int status = 0;
  std::string path;
  std::string body;
};

// The byte-by-byte form stops at the first final state, so bytes after the end or the refusal
// never reach the parser. The whole form leaves it to the parser to stop there.
Outcome Read(const std::string& bytes, bool byte_by_byte) {
  RequestParser parser(SmallLimits());
  if (byte_by_byte) {
    for (const char c : bytes) {
      parser.Feed(std::string_view(&c, 1));
      if (parser.Current() == RequestParser::State::Complete ||
          parser.Current() == RequestParser::State::Failed) {
        break;
      }
    }
  } else {
    parser.Feed(bytes);
  }
  return {parser.Current(), parser.FailureStatus(), parser.Request().path, parser.Request().body};
}

// The line has 40 characters before its line end, well under the limit of 64, so a case built on
// it fails for what follows.
const std::string kPost = "POST /api/user_storage/get_data HTTP/1.1\r\n";

struct Case {
  const char* what;
  std::string bytes;
  int status;  // 0: complete
  // Compared only for cases that complete.
  std::string body = "";
};

TEST(RequestParserTest, RequestsAreReadOrRefusedTheSameWayWholeOrByteByByte) {
  const std::string length3 = "Content-Length: 3\r\n";
  std::string many_headers;
  // Nine headers are one over the limit of 8. At 8 bytes each they add 72 to the 42 of the request
  // line, far below the head limit of 256, so only the count can be refused.
  for (int i = 0; i < 9; ++i) many_headers += "X-" + std::to_string(i) + ": 1\r\n";
  std::string long_head;
  // Each line has 55 characters and six lines are under the header count, so neither of those
  // limits is hit. With line ends they make 6 * 57 = 342 bytes, over the 256 allowed for the head.
  for (int i = 0; i < 6; ++i)
    long_head += "X-" + std::to_string(i) + ": " + std::string(50, 'v') + "\r\n";
  // Chunk sizes are hexadecimal: 21 announces 33 bytes, one over the body limit, and must be
  // refused before any data follows. Cases over a line limit have no line end either, since the
  // refusal may not wait for one.
  const std::vector<Case> cases = {
      {"a form with a length", kPost + length3 + "\r\nabc", 0, "abc"},
      {"no body at all", kPost + "Host: x\r\n\r\n", 0},
      {"a chunked body",
       kPost + "Transfer-Encoding: chunked\r\n\r\n2\r\nab\r\n1;x=y\r\nc\r\n0\r\n\r\n", 0, "abc"},
      {"stray line ends before the request", "\r\n" + kPost + length3 + "\r\nabc", 0, "abc"},
      {"a bare line feed ends lines too", "POST / HTTP/1.1\nContent-Length: 1\n\nz", 0, "z"},
      {"a body at the limit", kPost + "Content-Length: 32\r\n\r\n" + std::string(32, 'b'), 0,
       std::string(32, 'b')},
      {"two lengths", kPost + length3 + length3 + "\r\nabc", 400},
      {"a length and chunks", kPost + length3 + "Transfer-Encoding: chunked\r\n\r\n", 400},
      {"a length that is no number", kPost + "Content-Length: -3\r\n\r\n", 400},
      {"a length too large to hold", kPost + "Content-Length: 99999999999999999999999\r\n\r\n",
       400},
      {"a coding other than chunked", kPost + "Transfer-Encoding: gzip\r\n\r\n", 501},
      {"a declared body over the limit, refused before it is sent",
       kPost + "Content-Length: 33\r\n\r\n", 413},
      {"chunks over the limit", kPost + "Transfer-Encoding: chunked\r\n\r\n21\r\n", 413},
      {"a chunk without its line end", kPost + "Transfer-Encoding: chunked\r\n\r\n1\r\nab\r\n",
       400},
      {"a broken chunk size", kPost + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
      {"a request line over its limit", "POST /" + std::string(80, 'a'), 414},
      {"a header line over its limit", kPost + "X: " + std::string(80, 'h'), 431},
      {"too many headers", kPost + many_headers, 431},
      {"a head over its limit in all", kPost + long_head, 431},
      {"a folded header", kPost + "X: a\r\n  b\r\n\r\n", 400},
      {"a header without a colon", kPost + "Nonsense\r\n\r\n", 400},
      {"a space before the colon", kPost + "Content-Length : 3\r\n\r\nabc", 400},
      {"another protocol", "POST / HTTP/2.0\r\n\r\n", 400},
      {"a request line without a version", "POST /\r\n\r\n", 400},
      {"a target that is no path", "POST api HTTP/1.1\r\n\r\n", 400},
      {"a broken escape in the path", "POST /a%zz HTTP/1.1\r\n\r\n", 400},
      {"an expectation nobody knows", kPost + "Expect: miracles\r\n\r\n", 400},
  };
  for (const Case& c : cases) {
    for (const bool byte_by_byte : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (byte_by_byte ? ", byte by byte" : ", whole"));
      const Outcome outcome = Read(c.bytes, byte_by_byte);
      if (c.status == 0) {
        EXPECT_EQ(outcome.state, RequestParser::State::Complete);
        EXPECT_EQ(outcome.body, c.body);
      } else {
        EXPECT_EQ(outcome.state, RequestParser::State::Failed);
        EXPECT_EQ(outcome.status, c.status);
      }
    }
  }
}

TEST(RequestParserTest, AnEndlessLineIsRefusedOnceItPassesItsLimit) {
  RequestParser parser(SmallLimits());
  parser.Feed("POST /");
  // Far more than the limit, with no line end: refused, and only what fits was kept.
  std::size_t fed = 0;
  // With the 6 bytes already fed, the line has 62 bytes after 56 more and 70 after 64, which
  // passes the limit of 64. The check for 80 leaves room for two more pieces, and the cap of a
  // megabyte ends the loop even if no refusal comes.
  while (parser.Current() == RequestParser::State::Head && fed < 1024 * 1024) {
    parser.Feed("aaaaaaaa");
    fed += 8;
  }
  EXPECT_EQ(parser.FailureStatus(), 414);
  EXPECT_LE(fed, 80u);
}

TEST(RequestParserTest, HeadersPathAndConnectionAreReadAndTheNextRequestIsLeftAlone) {
  RequestParser parser(SmallLimits());
  const std::string first =
      "POST /api%2Fx?y=1 HTTP/1.1\r\nCONTENT-TYPE:  text/plain \r\nConnection: close\r\n"
      "Content-Length: 2\r\n\r\nhi";
  const std::string second = "POST /next HTTP/1.1\r\n\r\n";
  // Feed returns how many bytes it used, and stops at the end of the first request. The caller has
  // to offer the rest again after Reset.
  EXPECT_EQ(parser.Feed(first + second), first.size());
  ASSERT_EQ(parser.Current(), RequestParser::State::Complete);
  const HttpRequest& request = parser.Request();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/api/x");
  ASSERT_NE(request.Header("content-type"), nullptr);
  EXPECT_EQ(*request.Header("content-type"), "text/plain");
  EXPECT_FALSE(request.keep_alive);

  // The second request has no Connection header, so keep_alive being true also shows that the
  // first one's close was not carried over.
  parser.Reset();
  EXPECT_EQ(parser.Feed(second), second.size());
  EXPECT_EQ(parser.Request().path, "/next");
  EXPECT_TRUE(parser.Request().keep_alive);

  parser.Reset();
  parser.Feed("POST / HTTP/1.0\r\n\r\n");
  EXPECT_FALSE(parser.Request().keep_alive) << "HTTP/1.0 closes unless asked to keep alive";
}

}  // namespace
}  // namespace storage::testing
