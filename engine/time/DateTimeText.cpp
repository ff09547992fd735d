// Hand-written: the exact round-trip text form the save document needs; no library in use
// prints 100-ns fractions with trimmed zeros and the zone offset this way.
#include "engine/time/DateTimeText.hpp"

#include <algorithm>

#include "engine/time/LocalTimeZone.hpp"
#include "engine/time/TextScanner.hpp"

namespace engine {

namespace {

// The largest offset accepted when reading: 14:00 passes and 14:01 does not.
constexpr std::int64_t kMaxOffsetMinutes = 14 * 60;

void AppendOffset(std::string& out, TimeSpan offset) {
  std::int64_t minutes = offset.Ticks() / TimeSpan::kTicksPerMinute;
  // The sign is written first and the rest works on the magnitude, since division and remainder of
  // a negative count would both be negative. -210 minutes gives "-03:30".
  out.push_back(minutes < 0 ? '-' : '+');
  if (minutes < 0) minutes = -minutes;
  text::AppendPadded(out, minutes / 60, 2);
  out.push_back(':');
  text::AppendPadded(out, minutes % 60, 2);
}

}  // namespace

std::string FormatRoundTrip(const DateTime& value) {
  // A value outside the calendar (a bad subtraction) prints as the nearest end of it.
  const DateTime v(std::clamp(value.Ticks(), std::int64_t{0}, DateTime::MaxValue().Ticks()),
                   value.Kind());
  std::string out;
  // Length of the longest form: 19 characters to the seconds, 8 for the point and seven digits, 6
  // for the offset.
  out.reserve(33);
  text::AppendPadded(out, v.Year(), 4);
  out.push_back('-');
  text::AppendPadded(out, v.Month(), 2);
  out.push_back('-');
  text::AppendPadded(out, v.Day(), 2);
  out.push_back('T');
  text::AppendPadded(out, v.Hour(), 2);
  out.push_back(':');
  text::AppendPadded(out, v.Minute(), 2);
  out.push_back(':');
  text::AppendPadded(out, v.Second(), 2);
  std::int64_t fraction = v.Ticks() % TimeSpan::kTicksPerSecond;
  if (fraction != 0) {
    // Each trailing zero removed also narrows the width, which keeps the leading zeros right.
    // 5210000 ticks becomes 521 in 3 digits, and 50000 ticks becomes 5 in 3 digits, printed "005".
    int digits = 7;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    out.push_back('.');
    text::AppendPadded(out, fraction, digits);
  }
  if (v.Kind() == DateTimeKind::Utc) {
    out.push_back('Z');
  } else if (v.Kind() == DateTimeKind::Local) {
    AppendOffset(out, LocalOffset(v));
  }
  return out;
}

std::optional<DateTime> ParseRoundTrip(std::string_view text) {
  text::TextScanner in(text::TrimBlanks(text));
  std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, fraction = 0;
  // Fixed widths throughout, unlike the culture patterns: "2019-5-14T..." is refused.
  if (!in.TakeNumber(4, 4, year) || !in.Take('-') || !in.TakeNumber(2, 2, month) || !in.Take('-') ||
      !in.TakeNumber(2, 2, day) || !in.Take('T') || !in.TakeNumber(2, 2, hour) || !in.Take(':') ||
      !in.TakeNumber(2, 2, minute) || !in.Take(':') || !in.TakeNumber(2, 2, second)) {
    return std::nullopt;
  }
  if (in.Take('.') && !in.TakeFractionTicks(fraction)) return std::nullopt;
  // An impossible month or year gives 0 days and so fails the day check, before the constructor
  // below could throw for it.
  const int days_in_month = DateTime::DaysInMonth(static_cast<int>(year), static_cast<int>(month));
  if (day < 1 || day > days_in_month || hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  const DateTime wall =
      DateTime(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
               static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second)) +
      TimeSpan(fraction);

  // No suffix means the zone is unknown, so the reading is kept as it stands, without conversion.
  if (in.AtEnd()) return DateTime(wall.Ticks(), DateTimeKind::Unspecified);

  std::int64_t offset_ticks = 0;
  if (in.Take('Z')) {
    offset_ticks = 0;
  } else {
    // The sign has to be looked at before Take consumes it.
    const bool negative = in.Peek() == '-';
    if (!in.Take('+') && !in.Take('-')) return std::nullopt;
    std::int64_t offset_hours = 0, offset_minutes = 0;
    if (!in.TakeNumber(2, 2, offset_hours) || !in.Take(':') ||
        !in.TakeNumber(2, 2, offset_minutes) || offset_minutes > 59) {
      return std::nullopt;
    }
    const std::int64_t minutes = offset_hours * 60 + offset_minutes;
    if (minutes > kMaxOffsetMinutes) return std::nullopt;
    offset_ticks = (negative ? -minutes : minutes) * TimeSpan::kTicksPerMinute;
  }
  if (!in.AtEnd()) return std::nullopt;

  // The offset says how far the wall clock is ahead of universal time, so it is subtracted:
  // 13:30+03:00 is 10:30 universal. Near the ends of the calendar this can leave the range, as
  // 0001-01-01T00:00:00+03:00 does, hence the check.
  const std::int64_t utc = wall.Ticks() - offset_ticks;
  if (utc < 0 || utc > DateTime::MaxValue().Ticks()) return std::nullopt;
  // Text with "Z" also ends as a Local value, not a Utc one.
  return ToLocalTime(DateTime(utc, DateTimeKind::Utc));
}

}  // namespace engine
