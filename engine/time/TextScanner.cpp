// Digit and literal reading for the date and duration text forms.
#include "engine/time/TextScanner.hpp"

namespace engine::text {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

void AppendPadded(std::string& out, std::int64_t value, int width) {
  char digits[24];
  int n = 0;
  // Digits come out lowest first, so they are gathered here and popped in reverse below; the loop
  // body runs at least once, so 0 still gives a digit.
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && n < 20);
  // Padding only adds: 7 at width 2 gives "07", while 123 at width 2 stays "123".
  for (int i = n; i < width; ++i) out.push_back('0');
  while (n > 0) out.push_back(digits[--n]);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool TextScanner::Take(char c) {
  // Peek gives '\0' at the end of the text, so the AtEnd test keeps Take('\0') from stepping past
  // it.
  if (Peek() != c || AtEnd()) return false;
  ++pos_;
  return true;
}

bool TextScanner::TakeWordNoCase(std::string_view word) {
  if (word.empty() || text_.size() - pos_ < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (Lower(text_[pos_ + i]) != Lower(word[i])) return false;
  }
  pos_ += word.size();
  return true;
}

bool TextScanner::TakeSpaces() {
  const std::size_t start = pos_;
  while (!AtEnd() && text_[pos_] == ' ') ++pos_;
  return pos_ > start;
}

bool TextScanner::TakeNumber(int min_digits, int max_digits, std::int64_t& value) {
  std::size_t end = pos_;
  std::int64_t result = 0;
  while (end < text_.size() && IsDigit(text_[end]) && static_cast<int>(end - pos_) < max_digits) {
    result = result * 10 + (text_[end] - '0');
    ++end;
  }
  // Failing here leaves both pos_ and value as they were.
  if (static_cast<int>(end - pos_) < min_digits) return false;
  pos_ = end;
  value = result;
  return true;
}

bool TextScanner::TakeFractionTicks(std::int64_t& ticks) {
  const std::size_t start = pos_;
  std::int64_t digits = 0;
  if (!TakeNumber(1, 7, digits)) return false;
  if (IsDigit(Peek())) {  // an eighth digit: finer than the clock counts
    // TakeNumber has already moved past seven digits, so the position is put back and the whole
    // fraction refused.
    pos_ = start;
    return false;
  }
  // Scales by the number of digits read, leading zeros included: "25" becomes 2,500,000 ticks and
  // "05" becomes 500,000.
  for (std::size_t n = pos_ - start; n < 7; ++n) digits *= 10;
  ticks = digits;
  return true;
}

}  // namespace engine::text
