// Reads the URL-encoded forms (application/x-www-form-urlencoded) the game posts.
#include "server/FormDecoder.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace storage {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Where `c` is next in [at, end), or end.
const char* Find(const char* at, const char* end, char c) {
  // An empty view may have no data at all, which memchr must not be given.
  if (at == end) return end;
  const void* found = std::memchr(at, c, static_cast<std::size_t>(end - at));
  return found ? static_cast<const char*>(found) : end;
}

std::optional<std::string> DecodeComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const char* at = text.data();
  const char* const end = at + text.size();
  // A save document is long plain runs between escapes: the runs are copied whole, and each
  // kind of special character is looked for again only once the last one found is behind.
  const char* percent = Find(at, end, '%');
  const char* plus = Find(at, end, '+');
  while (at < end) {
    if (percent < at) percent = Find(at, end, '%');
    if (plus < at) plus = Find(at, end, '+');
    const char* special = std::min(percent, plus);
    out.append(at, special);
    at = special;
    if (at == end) break;
    if (*at == '+') {
      out += ' ';
      ++at;
      continue;
    }
    if (end - at < 3) return std::nullopt;
    const int high = HexValue(at[1]);
    const int low = HexValue(at[2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    at += 3;
  }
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
