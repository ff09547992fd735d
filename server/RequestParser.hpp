// Reads an HTTP/1.1 request as its bytes arrive, with every part bounded before it is kept:
// the request line, each header line, the number of headers, the whole head and the body.
// Written by hand because each bound must hold while the bytes trickle in, one at a time if
// a client likes: a line is refused as soon as it passes its limit, not when it ends.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace storage {

struct HttpLimits {
  // A longer request line is answered 414.
  std::size_t request_line = 8 * 1024;
  // A longer header line, more headers, or a longer head in all are answered 431.
  std::size_t header_line = 8 * 1024;
  std::size_t header_count = 64;
  std::size_t head = 32 * 1024;
  // A longer body, declared or sent in chunks, is answered 413.
  std::size_t body = 8 * 1024 * 1024;
};

struct HttpRequest {
  std::string method;
  // As sent, and its path part with the escapes decoded.
  std::string target;
  std::string path;
  // Names in lower case, values without the spaces around them.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The declared body length, when there is one.
  std::optional<std::size_t> content_length;
  bool keep_alive = true;
  bool http_1_0 = false;
  bool expects_continue = false;

  // The first header of that (lower-case) name.
  const std::string* Header(std::string_view name) const;
};

class RequestParser {
 public:
  enum class State { Head, Body, Complete, Failed };

  explicit RequestParser(const HttpLimits& limits) : limits_(limits) {}

  // Reads what it can of `bytes` and returns how many it took: fewer than given only once
  // the request is complete (the rest belongs to the next one) or has failed.
  std::size_t Feed(std::string_view bytes);

  State Current() const { return state_; }
  bool Started() const { return started_; }
  bool HeadComplete() const { return state_ == State::Body || state_ == State::Complete; }
  // The status to answer a failed request with: 400, 413, 414, 431 or 501.
  int FailureStatus() const { return failure_; }
  HttpRequest& Request() { return request_; }
  // Ready for the next request of the connection.
  void Reset();

 private:
  enum class Chunk { Size, Data, DataEnd, Trailer };

  std::size_t FeedHead(std::string_view bytes);
  std::size_t FeedBody(std::string_view bytes);
  std::size_t FeedChunks(std::string_view bytes);
  // Collects bytes up to a line feed into line_; true when a whole line is there.
  bool TakeLine(std::string_view bytes, std::size_t& used, std::size_t limit, int over_status);
  void HeadLine(std::string_view line);
  void RequestLine(std::string_view line);
  void HeaderLine(std::string_view line);
  void EndOfHead();
  void Fail(int status);

  HttpLimits limits_;
  State state_ = State::Head;
  int failure_ = 0;
  bool started_ = false;
  bool request_line_seen_ = false;
  bool chunked_ = false;
  Chunk chunk_ = Chunk::Size;
  std::size_t chunk_left_ = 0;
  std::size_t head_bytes_ = 0;
  std::size_t trailer_lines_ = 0;
  std::string line_;
  HttpRequest request_;
};

}  // namespace storage
