// Reads an HTTP/1.1 request as its bytes arrive, every part bounded before it is kept.
#include "server/RequestParser.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

namespace storage {

namespace {

// A chunk-size line holds a hexadecimal size and perhaps an extension; no client needs more.
constexpr std::size_t kChunkSizeLine = 1024;

bool IsTokenChar(unsigned char c) {
  return std::isalnum(c) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool IsToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    // isalnum is undefined for negative values, which a plain char can hold for bytes from 0x80
    // up.
    return IsTokenChar(static_cast<unsigned char>(c));
  });
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes in one pass, so an escape that yields a percent sign is not decoded again: %2541 becomes
// %41. An escape cut short or with a non-hexadecimal digit gives nullopt, which RequestLine
// answers with 400.
std::optional<std::string> DecodePath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '%') {
      out += path[i];
      continue;
    }
    if (i + 2 >= path.size()) return std::nullopt;
    const int high = HexDigit(path[i + 1]);
    const int low = HexDigit(path[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// Digits only, and no overflow.
std::optional<std::size_t> ReadLength(std::string_view text) {
  // Nineteen digits reach at most 10^19 - 1, below 2^64 (about 1.8 * 10^19), so a 64-bit size_t
  // can't wrap. Twenty digits are refused even when the first are zeros.
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::size_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return value;
}

// Compares whole comma-separated items, so "Keep-Alive, Upgrade" holds keep-alive but not keep.
// The token must be given in lower case, as only the list is lowered.
bool HasToken(std::string_view list, std::string_view token) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (Lower(Trim(list.substr(0, comma))) == token) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

const std::string* HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key == name) return &value;
  }
  return nullptr;
}

void RequestParser::Reset() {
  *this = RequestParser(limits_);
}

// Ends Feed's loop by leaving both reading states. Views into line_ must not be read after this,
// so callers that hold one return at once.
void RequestParser::Fail(int status) {
  state_ = State::Failed;
  failure_ = status;
  line_.clear();
}

std::size_t RequestParser::Feed(std::string_view bytes) {
  std::size_t used = 0;
  if (!bytes.empty()) started_ = true;
  // Each step takes at least one byte, because Body is entered only with a length above 0 or with
  // chunks, and Data only with a chunk size above 0; so the loop ends.
  while (used < bytes.size() && (state_ == State::Head || state_ == State::Body)) {
    const std::string_view rest = bytes.substr(used);
    used += state_ == State::Head ? FeedHead(rest) : FeedBody(rest);
  }
  return used;
}

// May be called many times for one line: line_ keeps the part read so far, and the caller clears
// it once the line is used. False means either that the line feed hasn't come yet or that the
// parser has failed.
bool RequestParser::TakeLine(std::string_view bytes, std::size_t& used, std::size_t limit,
                             int over_status) {
  // The line feed and a carriage return before it are not part of the line's length.
  const std::size_t kept_limit = limit + 2;
  // The line end is looked for only as far as the line may reach: the bytes after a head
  // line are mostly the body, which may be megabytes long and is read on its own.
  const std::size_t reach = kept_limit - std::min(line_.size(), kept_limit) + 1;
  const std::size_t end = bytes.substr(0, reach).find('\n');
  const std::size_t take = end == std::string_view::npos ? bytes.size() : end + 1;
  // With the limit of 0 that DataEnd passes, kept_limit is 2: a carriage return and line feed take
  // 2 and pass, while abc has no line feed, takes 3 and fails.
  if (line_.size() + take > kept_limit) {
    Fail(over_status);
    used = take;
    return false;
  }
  line_.append(bytes.substr(0, take));
  used = take;
  return end != std::string_view::npos;
}

std::size_t RequestParser::FeedHead(std::string_view bytes) {
  const std::size_t limit = request_line_seen_ ? limits_.header_line : limits_.request_line;
  const int over = request_line_seen_ ? 431 : 414;
  std::size_t used = 0;
  const bool whole = TakeLine(bytes, used, limit, over);
  head_bytes_ += used;
  // The status TakeLine set must stand: with the default limits, a request line of 40000 bytes
  // given at once is 414, and the check of the whole head below would turn that into 431.
  if (state_ == State::Failed) return used;
  if (head_bytes_ > limits_.head) {
    Fail(431);
    return used;
  }
  if (!whole) return used;
  std::string_view line(line_);
  line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  HeadLine(line);
  line_.clear();
  return used;
}

void RequestParser::HeadLine(std::string_view line) {
  if (!request_line_seen_) {
    // Empty lines before a request are allowed (a client's stray line end after a body).
    if (!line.empty()) RequestLine(line);
  } else if (line.empty()) {
    EndOfHead();
  } else {
    HeaderLine(line);
  }
}

void RequestParser::RequestLine(std::string_view line) {
  request_line_seen_ = true;
  const std::size_t first = line.find(' ');
  request_.method = std::string(line.substr(0, first));
  if (first == std::string_view::npos) return Fail(400);
  const std::size_t second = line.find(' ', first + 1);
  if (second == std::string_view::npos) return Fail(400);
  // The target ends at the second space, so a further space lands in the version, which then
  // matches neither one known. For GET /a%20b?x=1 HTTP/1.1 the target is /a%20b?x=1 and the path
  // becomes /a b.
  request_.target = std::string(line.substr(first + 1, second - first - 1));
  const std::string_view version = line.substr(second + 1);
  if (!IsToken(request_.method) || request_.target.empty() || request_.target[0] != '/') {
    return Fail(400);
  }
  if (version == "HTTP/1.0") {
    request_.http_1_0 = true;
    // Only the default: EndOfHead runs later and turns it back on for a Connection header with
    // keep-alive.
    request_.keep_alive = false;
  } else if (version != "HTTP/1.1") {
    return Fail(400);
  }
  const std::string_view target(request_.target);
  auto path = DecodePath(target.substr(0, target.find('?')));
  if (!path) return Fail(400);
  request_.path = std::move(*path);
}

void RequestParser::HeaderLine(std::string_view line) {
  if (request_.headers.size() >= limits_.header_count) return Fail(431);
  // A continuation line (obsolete folding) or a name with spaces is refused outright: proxies
  // read such heads differently, and the game never sends one.
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) return Fail(400);
  // Header and EndOfHead compare against lower-case names. Only the first colon splits, so Host:
  // a:80 keeps a:80.
  request_.headers.emplace_back(Lower(line.substr(0, colon)),
                                std::string(Trim(line.substr(colon + 1))));
}

// Decides how the body is framed only after the loop, because Content-Length and Transfer-Encoding
// may come in either order and exclude each other.
void RequestParser::EndOfHead() {
  const std::string* transfer = nullptr;
  int lengths = 0;
  int transfers = 0;
  for (const auto& [name, value] : request_.headers) {
    if (name == "content-length") {
      // Two lengths (even equal ones) are how requests are smuggled past a proxy.
      if (++lengths > 1) return Fail(400);
      request_.content_length = ReadLength(value);
      if (!request_.content_length) return Fail(400);
    } else if (name == "transfer-encoding") {
      if (++transfers > 1) return Fail(400);
      transfer = &value;
    } else if (name == "connection") {
      if (HasToken(value, "close")) request_.keep_alive = false;
      if (HasToken(value, "keep-alive")) request_.keep_alive = true;
    } else if (name == "expect") {
      if (Lower(value) != "100-continue") return Fail(400);
      request_.expects_continue = true;
    }
  }
  if (transfer) {
    if (lengths > 0) return Fail(400);
    if (Lower(*transfer) != "chunked") return Fail(501);
    chunked_ = true;
  }
  // Must come before the reserve below, which thus never asks for more than limits_.body.
  if (request_.content_length && *request_.content_length > limits_.body) return Fail(413);
  // A request without a body is complete as soon as its head is.
  if (!chunked_ && request_.content_length.value_or(0) == 0) {
    state_ = State::Complete;
    return;
  }
  if (request_.content_length) request_.body.reserve(*request_.content_length);
  state_ = State::Body;
}

std::size_t RequestParser::FeedBody(std::string_view bytes) {
  if (chunked_) return FeedChunks(bytes);
  const std::size_t wanted = *request_.content_length - request_.body.size();
  const std::size_t take = std::min(wanted, bytes.size());
  request_.body.append(bytes.substr(0, take));
  if (request_.body.size() == *request_.content_length) state_ = State::Complete;
  return take;
}

// Each call handles one step of the cycle Size, Data, DataEnd and back to Size. A size of 0 leads
// to Trailer instead, whose empty line completes the request. chunk_ keeps the step between calls,
// so the bytes may arrive cut at any place.
std::size_t RequestParser::FeedChunks(std::string_view bytes) {
  std::size_t used = 0;
  switch (chunk_) {
    case Chunk::Size: {
      if (!TakeLine(bytes, used, kChunkSizeLine, 400)) return used;
      std::string_view line(line_);
      // The extension and line end are cut off: 1A;name=x leaves 1A, which the loop below turns
      // into 1 * 16 + 10 = 26.
      line = Trim(line.substr(0, line.find_first_of(";\r\n")));
      std::size_t size = 0;
      // Fifteen hexadecimal digits are at most 60 bits, so a 64-bit size can't overflow.
      if (line.empty() || line.size() > 15) {
        Fail(400);
        return used;
      }
      for (const char c : line) {
        const int digit = HexDigit(c);
        if (digit < 0) {
          Fail(400);
          return used;
        }
        size = size * 16 + static_cast<std::size_t>(digit);
      }
      line_.clear();
      // Each chunk passes this check before its data is kept, so the body is within its limit and
      // the subtraction can't wrap.
      if (size > limits_.body - request_.body.size()) {
        Fail(413);
        return used;
      }
      chunk_left_ = size;
      chunk_ = size == 0 ? Chunk::Trailer : Chunk::Data;
      return used;
    }
    case Chunk::Data: {
      const std::size_t take = std::min(chunk_left_, bytes.size());
      request_.body.append(bytes.substr(0, take));
      chunk_left_ -= take;
      if (chunk_left_ == 0) chunk_ = Chunk::DataEnd;
      return take;
    }
    case Chunk::DataEnd: {
      if (!TakeLine(bytes, used, 0, 400)) return used;
      if (line_ != "\r\n" && line_ != "\n") {
        Fail(400);
        return used;
      }
      line_.clear();
      chunk_ = Chunk::Size;
      return used;
    }
    case Chunk::Trailer: {
      if (!TakeLine(bytes, used, limits_.header_line, 431)) return used;
      // Trailer lines share the byte limit of the head and are then dropped: they don't reach
      // request_.headers.
      head_bytes_ += line_.size();
      const bool last = line_ == "\n" || line_ == "\r\n";
      line_.clear();
      if (last) {
        state_ = State::Complete;
      } else if (++trailer_lines_ > limits_.header_count || head_bytes_ > limits_.head) {
        Fail(431);
      }
      return used;
    }
  }
  return used;
}

}  // namespace storage
