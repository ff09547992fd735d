// Reads the URL-encoded forms (application/x-www-form-urlencoded) the game posts.
#include "server/FormDecoder.hpp"

#include <algorithm>
#include <cctype>

namespace storage {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> DecodeComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // Plain runs are copied whole: a save document is mostly plain.
    const std::size_t special = std::min(text.find_first_of("%+", i), text.size());
    out.append(text.substr(i, special - i));
    i = special;
    if (i == text.size()) break;
    if (text[i] == '+') {
      out += ' ';
      ++i;
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 3;
  }
  return out;
}

}  // namespace

std::optional<Form> DecodeForm(std::string_view body, std::size_t max_fields) {
  if (!body.empty() &&
      static_cast<std::size_t>(std::count(body.begin(), body.end(), '&')) >= max_fields) {
    return std::nullopt;
  }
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
