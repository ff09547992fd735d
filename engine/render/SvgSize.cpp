#include "engine/render/SvgSize.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The value of attribute `name` in a start tag's attribute text, or none.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  std::size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    const bool starts = at > 0 && IsSpace(tag[at - 1]);
    std::size_t i = at + name.size();
    at = i;
    if (!starts) continue;
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
    const std::size_t end = tag.find(tag[i], i + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return tag.substr(i + 1, end - i - 1);
  }
  return std::nullopt;
}

// A length in pixels ("120", "119.5", "64px"), rounded up; none for anything else.
std::optional<int> Pixels(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  if (text.size() > 2 && text.substr(text.size() - 2) == "px") text.remove_suffix(2);
  if (text.empty() || text.size() > 32) return std::nullopt;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || c == '.')) return std::nullopt;
  }
  const std::string number(text);
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  if (end != number.c_str() + number.size() || !(value > 0) || value > 1e6) return std::nullopt;
  // The loader rounds the single-precision size up.
  return static_cast<int>(std::ceil(static_cast<float>(value)));
}

}  // namespace

std::optional<SvgSize> SvgDocumentSize(std::string_view document) {
  std::size_t start = 0;
  while ((start = document.find("<svg", start)) != std::string_view::npos) {
    const std::size_t after = start + 4;
    if (after < document.size() && (IsSpace(document[after]) || document[after] == '>')) break;
    start = after;
  }
  if (start == std::string_view::npos) return std::nullopt;
  const std::size_t end = document.find('>', start);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view tag = document.substr(start + 4, end - start - 4);
  const std::optional<std::string_view> width = Attribute(tag, "width");
  const std::optional<std::string_view> height = Attribute(tag, "height");
  if (!width || !height) return std::nullopt;
  const std::optional<int> w = Pixels(*width);
  const std::optional<int> h = Pixels(*height);
  if (!w || !h) return std::nullopt;
  return SvgSize{*w, *h};
}

}  // namespace engine
