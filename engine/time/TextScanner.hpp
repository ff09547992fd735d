// Small helpers shared by the hand-written date and duration text forms: padded digits out,
// a left-to-right reader of digits and literals in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::text {

// Appends `value` (not negative) in decimal, with leading zeros up to `width` digits.
void AppendPadded(std::string& out, std::int64_t value, int width);

// Text without leading and trailing ASCII blanks (space, tab, CR, LF).
std::string_view TrimBlanks(std::string_view text);

class TextScanner {
 public:
  explicit TextScanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  std::size_t Position() const { return pos_; }

  // Takes `c` if it comes next.
  bool Take(char c);
  // Takes `word` if it comes next, ASCII letters compared without case.
  bool TakeWordNoCase(std::string_view word);
  // Takes one or more spaces.
  bool TakeSpaces();
  // Takes between `min_digits` and `max_digits` decimal digits (as many as there are, up to
  // the maximum) into `value`; false when fewer than `min_digits` come next.
  bool TakeNumber(int min_digits, int max_digits, std::int64_t& value);
  // Takes a fraction of a second of 1 to 7 digits (after the point) as 100-ns ticks.
  bool TakeFractionTicks(std::int64_t& ticks);

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace engine::text
