// Shortest round-trip text of a float or double and its reading back, as std::to_chars and
// std::from_chars give them. The browser toolchain's standard library has only their integer
// forms; there the same texts come from printf and strtod, trying digits until they round-trip.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace farm {

#if !defined(__cpp_lib_to_chars)
// Straight to the type, so a float is rounded once.
template <class T>
T ReadBack(const char* text, char** end) {
  if constexpr (sizeof(T) == sizeof(float)) {
    return std::strtof(text, end);
  } else {
    return std::strtod(text, end);
  }
}
#endif

// `fixed`: no exponent; otherwise whichever of fixed and exponent form is shorter.
template <class T>
std::string ShortestChars(T value, bool fixed) {
#if defined(__cpp_lib_to_chars)
  char buffer[512];
  const auto result =
      fixed ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
            : std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
#else
  char buffer[512];
  const int most = fixed ? 400 : 17;
  for (int digits = fixed ? 0 : 1; digits <= most; ++digits) {
    std::snprintf(buffer, sizeof buffer, fixed ? "%.*f" : "%.*g", digits,
                  static_cast<double>(value));
    if (ReadBack<T>(buffer, nullptr) == value) break;
  }
  return buffer;
#endif
}

// The whole of `text` as a number; false when it isn't one or is out of range.
template <class T>
bool ReadChars(std::string_view text, T& value) {
#if defined(__cpp_lib_to_chars)
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
#else
  // strtod also reads what from_chars doesn't: hexadecimal digits and leading blanks.
  if (text.empty() || text.find_first_of("xX \t\n\r") != std::string_view::npos) return false;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const T read = ReadBack<T>(copy.c_str(), &end);
  if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
  value = read;
  return true;
#endif
}

}  // namespace farm
