// The form encoding of every post: names and values percent-encoded, a space as "+".
#include <array>
#include <string_view>

#include "engine/platform/HttpClient.hpp"

namespace engine {

namespace {

// The bytes sent as they are; a space becomes "+", every other byte "%XX".
constexpr std::array<bool, 256> kKept = [] {
  std::array<bool, 256> kept{};
  for (int c = 0; c < 256; ++c) {
    kept[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '.' || c == '_' || c == '*';
  }
  return kept;
}();

void AppendEncoded(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Written into room made for the longest outcome, then cut to what was written: a save of a
  // big farm is megabytes, and a byte at a time through push_back cost more than the encoding.
  const std::size_t start = out.size();
  out.resize(start + 3 * text.size());
  char* to = out.data() + start;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (kKept[byte]) {
      *to++ = c;
    } else if (byte == ' ') {
      *to++ = '+';
    } else {
      *to++ = '%';
      *to++ = kHex[byte >> 4];
      *to++ = kHex[byte & 0x0F];
    }
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

}  // namespace

std::string HttpClient::EncodeForm(const Form& fields) {
  std::string out;
  std::size_t longest = 0;
  for (const auto& [name, value] : fields) longest += 3 * (name.size() + value.size()) + 2;
  out.reserve(longest);
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out.push_back('&');
    AppendEncoded(out, name);
    out.push_back('=');
    AppendEncoded(out, value);
  }
  return out;
}

}  // namespace engine
