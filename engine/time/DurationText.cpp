// Hand-written: the exact duration text the buy window shows; no library in use prints it.
#include "engine/time/DurationText.hpp"

#include <limits>

#include "engine/time/TextScanner.hpp"

namespace engine {

std::string FormatDuration(TimeSpan span) {
  std::string out;
  // Counted in unsigned ticks so that the most negative duration has a magnitude too.
  std::uint64_t ticks = static_cast<std::uint64_t>(span.Ticks());
  if (span.Ticks() < 0) {
    out.push_back('-');
    // Two's complement negation in unsigned arithmetic. The most negative value becomes 2^63,
    // which a signed 64-bit integer cannot hold.
    ticks = ~ticks + 1;
  }
  const auto per = [](std::int64_t n) { return static_cast<std::uint64_t>(n); };
  const std::uint64_t days = ticks / per(TimeSpan::kTicksPerDay);
  // Whole days appear only when there are some: 26 hours prints as "1.02:00:00", 2 hours as
  // "02:00:00".
  if (days > 0) {
    text::AppendPadded(out, static_cast<std::int64_t>(days), 1);
    out.push_back('.');
  }
  text::AppendPadded(out, ticks / per(TimeSpan::kTicksPerHour) % 24, 2);
  out.push_back(':');
  text::AppendPadded(out, ticks / per(TimeSpan::kTicksPerMinute) % 60, 2);
  out.push_back(':');
  text::AppendPadded(out, ticks / per(TimeSpan::kTicksPerSecond) % 60, 2);
  const std::uint64_t fraction = ticks % per(TimeSpan::kTicksPerSecond);
  if (fraction != 0) {
    out.push_back('.');
    // All seven digits are kept, unlike the trimmed fraction of FormatRoundTrip: half a second
    // prints as ".5000000".
    text::AppendPadded(out, static_cast<std::int64_t>(fraction), 7);
  }
  return out;
}

std::optional<TimeSpan> ParseDuration(std::string_view text) {
  text::TextScanner in(text::TrimBlanks(text));
  const bool negative = in.Take('-');
  std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
  std::int64_t first = 0;
  // Whether this number is days or hours shows only in the character after it: a point in
  // "1.02:03:04", a colon in "02:03:04". Up to eight digits are read to leave room for days.
  if (!in.TakeNumber(1, 8, first)) return std::nullopt;
  if (in.Take('.')) {
    days = first;
    if (!in.TakeNumber(1, 2, hours)) return std::nullopt;
  } else {
    if (first > 99) return std::nullopt;  // hours have one or two digits
    hours = first;
  }
  if (!in.Take(':') || !in.TakeNumber(1, 2, minutes) || !in.Take(':') ||
      !in.TakeNumber(1, 2, seconds)) {
    return std::nullopt;
  }
  if (in.Take('.') && !in.TakeFractionTicks(fraction)) return std::nullopt;
  if (!in.AtEnd() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;

  constexpr std::int64_t kMaxDays =
      std::numeric_limits<std::int64_t>::max() / TimeSpan::kTicksPerDay;
  // Refusing kMaxDays itself leaves a full day of room, so adding the hours, minutes, seconds and
  // fraction cannot overflow. The limit is 10675199, so 10675198 days is the most that can be
  // read.
  if (days >= kMaxDays) return std::nullopt;
  const std::int64_t ticks = days * TimeSpan::kTicksPerDay + hours * TimeSpan::kTicksPerHour +
                             minutes * TimeSpan::kTicksPerMinute +
                             seconds * TimeSpan::kTicksPerSecond + fraction;
  // The sign covers the whole duration, not just its first number: "-1.02:00:00" is minus 26
  // hours.
  return TimeSpan(negative ? -ticks : ticks);
}

}  // namespace engine
