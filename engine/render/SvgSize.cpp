// Written by hand: no library at hand reads an SVG's size without rasterising it. The reading
// follows the tokenising of the rasteriser SDL_image embeds (a tag runs from '<' to the next
// '>', attributes are name="value" or name='value', every svg element's size replaces the
// last), so that both come to the same size.
#include "engine/render/SvgSize.hpp"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

constexpr double kDotsPerInch = 96;
constexpr double kFontSize = 12;  // the rasteriser's default, for em and ex

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A decimal number at the front of `text` ([sign] digits [. digits] [e [sign] digits]); its
// text is removed from `text`. None when there is no number there.
std::optional<double> TakeNumber(std::string_view& text) {
  std::size_t end = 0;
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
  const std::size_t digits_from = end;
  while (end < text.size() && IsDigit(text[end])) ++end;
  if (end < text.size() && text[end] == '.') {
    ++end;
    while (end < text.size() && IsDigit(text[end])) ++end;
  }
  if (end == digits_from || (end == digits_from + 1 && text[digits_from] == '.')) return {};
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t exponent = end + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    if (exponent < text.size() && IsDigit(text[exponent])) {
      end = exponent;
      while (end < text.size() && IsDigit(text[end])) ++end;
    }
  }
  std::string number(text.substr(0, end));
  text.remove_prefix(end);
  // strtod, since the browser's standard library has no from_chars for doubles; it reads the
  // point as the C library's locale has it. Past the range of a double it gives an infinity,
  // which is as good as any size that large.
  if (const std::size_t point = number.find('.'); point != std::string::npos)
    number[point] = *std::localeconv()->decimal_point;
  return std::strtod(number.c_str(), nullptr);
}

// A length with its unit in pixels; 0 for a percentage (of no known length) or no number.
double Length(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  const std::optional<double> value = TakeNumber(text);
  if (!value) return 0;
  const std::string_view unit = text.substr(0, 2);
  if (unit == "pt") return *value / 72 * kDotsPerInch;
  if (unit == "pc") return *value / 6 * kDotsPerInch;
  if (unit == "mm") return *value / 25.4 * kDotsPerInch;
  if (unit == "cm") return *value / 2.54 * kDotsPerInch;
  if (unit == "in") return *value * kDotsPerInch;
  if (unit == "em") return *value * kFontSize;
  if (unit == "ex") return *value * kFontSize * 0.52;
  if (!text.empty() && text.front() == '%') return 0;
  return *value;
}

// "min-x min-y width height", separated by blanks, commas or percent signs; the width and the
// height, or none.
std::optional<SvgSize> ViewBox(std::string_view text) {
  double numbers[4] = {};
  for (double& n : numbers) {
    while (!text.empty() && (IsSpace(text.front()) || text.front() == ',' || text.front() == '%'))
      text.remove_prefix(1);
    const std::optional<double> value = TakeNumber(text);
    if (!value) return {};
    n = *value;
  }
  return SvgSize{numbers[2], numbers[3]};
}

struct SizeSeen {
  double width = 0;
  double height = 0;
  SvgSize view;
};

// One tag's text, between '<' and '>'.
void ReadTag(std::string_view tag, SizeSeen& seen) {
  while (!tag.empty() && IsSpace(tag.front())) tag.remove_prefix(1);
  std::size_t name_end = 0;
  while (name_end < tag.size() && !IsSpace(tag[name_end])) ++name_end;
  if (tag.substr(0, name_end) != "svg") return;
  tag.remove_prefix(name_end);
  for (;;) {
    while (!tag.empty() && IsSpace(tag.front())) tag.remove_prefix(1);
    if (tag.empty() || tag.front() == '/') return;
    std::size_t end = 0;
    while (end < tag.size() && !IsSpace(tag[end]) && tag[end] != '=') ++end;
    const std::string_view name = tag.substr(0, end);
    const std::size_t quote_at = tag.find_first_of("\"'", end);
    if (quote_at == std::string_view::npos) return;
    const std::size_t close = tag.find(tag[quote_at], quote_at + 1);
    const std::string_view value =
        tag.substr(quote_at + 1,
                   close == std::string_view::npos ? std::string_view::npos : close - quote_at - 1);
    if (name == "width") {
      seen.width = Length(value);
    } else if (name == "height") {
      seen.height = Length(value);
    } else if (name == "viewBox") {
      if (const std::optional<SvgSize> view = ViewBox(value)) seen.view = *view;
    }
    if (close == std::string_view::npos) return;
    tag.remove_prefix(close + 1);
  }
}

}  // namespace

std::optional<SvgSize> ReadSvgSize(std::string_view text) {
  SizeSeen seen;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
    const std::size_t end = text.find('>', at + 1);
    if (end == std::string_view::npos) break;
    ReadTag(text.substr(at + 1, end - at - 1), seen);
    at = end + 1;
  }
  const double width = seen.width > 0 ? seen.width : seen.view.width;
  const double height = seen.height > 0 ? seen.height : seen.view.height;
  if (!(width > 0) || !(height > 0)) return {};
  return SvgSize{width, height};
}

}  // namespace engine
