// Reads the URL-encoded forms (application/x-www-form-urlencoded) the game posts.
#include "server/FormDecoder.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "server/FormBlocks.hpp"

namespace storage {

namespace {

// What each byte of a form is: a plain byte (copied as it is), '+', '%', and each hex digit's
// value. One look-up per byte: a real save is escapes every few bytes (its spaces, quotes,
// angle brackets and line feeds), so looking for the next escape costs more than copying.
struct ByteTable {
  signed char hex[256];
  bool plain[256];
  constexpr ByteTable() : hex(), plain() {
    for (int c = 0; c < 256; ++c) {
      hex[c] = -1;
      plain[c] = c != '%' && c != '+';
    }
    for (int c = '0'; c <= '9'; ++c) hex[c] = static_cast<signed char>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) hex[c] = static_cast<signed char>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) hex[c] = static_cast<signed char>(c - 'A' + 10);
  }
};
constexpr ByteTable kBytes;

// Where `c` is next in [at, end), or end.
const char* Find(const char* at, const char* end, char c) {
  // An empty view may have no data at all, which memchr must not be given.
  if (at == end) return end;
  const void* found = std::memchr(at, c, static_cast<std::size_t>(end - at));
  return found ? static_cast<const char*>(found) : end;
}

std::optional<std::string> DecodeComponent(std::string_view text) {
  std::string out(text.size(), '\0');
  const auto* const end = reinterpret_cast<const unsigned char*>(text.data()) + text.size();
  const BlockProgress blocks =
      DecodeBlocks(reinterpret_cast<const unsigned char*>(text.data()), end, out.data());
  if (blocks.malformed) return std::nullopt;
  const unsigned char* at = blocks.at;
  char* written = blocks.written;
  // The rest (all of it where blocks can't be decoded), one byte at a time.
  while (at < end) {
    const unsigned char c = *at;
    if (kBytes.plain[c]) {
      *written++ = static_cast<char>(c);
      ++at;
    } else if (c == '+') {
      *written++ = ' ';
      ++at;
    } else {
      if (end - at < 3) return std::nullopt;
      const int high = kBytes.hex[at[1]];
      const int low = kBytes.hex[at[2]];
      if ((high | low) < 0) return std::nullopt;
      *written++ = static_cast<char>(high * 16 + low);
      at += 3;
    }
  }
  out.resize(static_cast<std::size_t>(written - out.data()));
  return out;
}

// True when `body` has more than `max_fields` fields; stops counting there.
bool HasMoreFieldsThan(std::string_view body, std::size_t max_fields) {
  const char* at = body.data();
  const char* const end = at + body.size();
  for (std::size_t fields = 1; fields <= max_fields; ++fields) {
    at = Find(at, end, '&');
    if (at == end) return false;
    ++at;
  }
  return true;
}

}  // namespace

std::optional<Form> DecodeForm(std::string_view body, std::size_t max_fields) {
  if (!body.empty() && HasMoreFieldsThan(body, max_fields)) return std::nullopt;
  Form form;
  while (!body.empty()) {
    const std::size_t end = body.find('&');
    const std::string_view pair = body.substr(0, end);
    body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
    if (pair.empty()) continue;
    const std::size_t eq = pair.find('=');
    auto name = DecodeComponent(pair.substr(0, eq));
    auto value =
        DecodeComponent(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (!name || !value) return std::nullopt;
    if (!form.emplace(std::move(*name), std::move(*value)).second) return std::nullopt;
  }
  return form;
}

bool IsFormContentType(std::string_view content_type) {
  constexpr std::string_view kForm = "application/x-www-form-urlencoded";
  const std::string_view media = content_type.substr(0, content_type.find(';'));
  std::size_t begin = 0;
  std::size_t end = media.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(media[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(media[end - 1]))) --end;
  if (end - begin != kForm.size()) return false;
  for (std::size_t i = 0; i < kForm.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(media[begin + i])) != kForm[i]) return false;
  }
  return true;
}

}  // namespace storage
