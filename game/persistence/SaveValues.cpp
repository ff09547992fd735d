// Written by hand: the save document fixes its own number forms (ties-to-even rounding to one
// or two decimals, shortest round-trip digits without exponent), which no library prints as is.
#include "game/persistence/SaveValues.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "game/persistence/FloatChars.hpp"

namespace farm {

namespace {

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Shortest round-trip digits of a finite value, in fixed notation while that stays readable.
template <class T>
std::string ShortestText(T value) {
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (std::isnan(value)) return "NaN";
  return ShortestChars(value, std::fabs(value) < static_cast<T>(1e15));
}

bool EqualsNoCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::string IntegerText(std::int64_t value) {
  return std::to_string(value);
}

std::string RoundedText(float value, int decimals) {
  const double scale = decimals == 1 ? 10.0 : 100.0;
  const double widened = static_cast<double>(value);
  if (!std::isfinite(widened)) return ShortestText(widened);
  // nearbyint follows the default rounding mode, which rounds ties to even.
  return ShortestText(std::nearbyint(widened * scale) / scale);
}

std::string SingleText(float value) {
  return ShortestText(value);
}

std::string BooleanText(bool value) {
  return value ? "true" : "false";
}

std::optional<std::int32_t> ReadInteger(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> ReadSingle(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  if (EqualsNoCase(text, "nan") || EqualsNoCase(text, "-nan")) return std::nullopt;
  float value = 0;
  if (!ReadChars(text, value)) return std::nullopt;
  return value;
}

std::optional<bool> ReadBoolean(std::string_view text) {
  text = Trim(text);
  if (EqualsNoCase(text, "true")) return true;
  if (EqualsNoCase(text, "false")) return false;
  return std::nullopt;
}

}  // namespace farm
