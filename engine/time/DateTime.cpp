// Calendar arithmetic of DateTime (proleptic Gregorian calendar, as the platform clock uses).
#include "engine/time/DateTime.hpp"

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Entry m - 1 is the number of days before month m, and entry m minus entry m - 1 is that month's
// length. The thirteenth entry, the whole year, gives December its length and stops the month
// search in SplitDays.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

std::int64_t DaysBeforeYear(int year) {
  const std::int64_t y = year - 1;
  // Adds one leap day per four full years, less the centuries, plus every fourth century. For 2001
  // that is 730000 + 500 - 20 + 5 = 730485.
  return y * 365 + y / 4 - y / 100 + y / 400;
}

// Year, month and day of a day number counted from 0001-01-01.
void SplitDays(std::int64_t days, int& year, int& month, int& day) {
  std::int64_t n = days;
  const std::int64_t y400 = n / 146097;
  n -= y400 * 146097;
  std::int64_t y100 = n / 36524;
  // The last day of a 400-year cycle, n = 146096, divides to 4 because the fourth century is a day
  // longer. It still belongs to that century, so the quotient is held at 3.
  if (y100 == 4) y100 = 3;
  n -= y100 * 36524;
  const std::int64_t y4 = n / 1461;
  n -= y4 * 1461;
  std::int64_t y1 = n / 365;
  // Same for the 366th day of a leap year: n = 1460 gives 4, but the day is 31 December of the
  // fourth year.
  if (y1 == 4) y1 = 3;
  n -= y1 * 365;
  year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  const int* table = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  // Finds the first month whose end lies beyond n. In a common year n = 59 passes 31 and 59, stops
  // at month 3 and gives 1 March.
  int m = 1;
  while (n >= table[m]) ++m;
  month = m;
  day = static_cast<int>(n - table[m - 1] + 1);
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  // std::round takes halves away from zero.
  return TimeSpan(static_cast<std::int64_t>(std::round(milliseconds)) * kTicksPerMillisecond);
}

// Precision is whole milliseconds: 1.0006 seconds is 1000.6 ms and becomes 1001 ms.
TimeSpan TimeSpan::FromSeconds(double seconds) {
  return FromMilliseconds(seconds * 1000.0);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
  // Must come before the table lookups below, which use the month as an index.
  if (year < 1 || year > 9999 || month < 1 || month > 12) {
    throw std::invalid_argument("date out of range");
  }
  const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  if (day < 1 || day > table[month] - table[month - 1]) {
    throw std::invalid_argument("day out of range");
  }
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999) {
    throw std::invalid_argument("time out of range");
  }
  // Days since 0001-01-01, which is day 0. For 2019-05-14: 737059 + 120 + 14 - 1 = 737192.
  const std::int64_t days = DaysBeforeYear(year) + table[month - 1] + day - 1;
  ticks_ = days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
           minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
           millisecond * TimeSpan::kTicksPerMillisecond;
}

bool DateTime::IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
  const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  return table[month] - table[month - 1];
}

DateTime DateTime::MaxValue() {
  // One tick before 10000-01-01, the last instant of year 9999.
  return DateTime(DaysBeforeYear(10000) * TimeSpan::kTicksPerDay - 1);
}

int DateTime::Year() const {
  int y, m, d;
  // Expects ticks from 0 to MaxValue; the text formatters clamp to that range before they ask for
  // calendar parts.
  SplitDays(ticks_ / TimeSpan::kTicksPerDay, y, m, d);
  return y;
}

int DateTime::Month() const {
  int y, m, d;
  SplitDays(ticks_ / TimeSpan::kTicksPerDay, y, m, d);
  return m;
}

int DateTime::Day() const {
  int y, m, d;
  SplitDays(ticks_ / TimeSpan::kTicksPerDay, y, m, d);
  return d;
}

}  // namespace engine
