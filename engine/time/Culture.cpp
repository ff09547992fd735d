// Hand-written: the cultures' date and time patterns are kept here instead of in the C
// library's locales, so the texts are the same whether or not a locale is installed.
#include "engine/time/Culture.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/time/DateTimeText.hpp"
#include "engine/time/TextScanner.hpp"

namespace engine {

namespace {

// Built on the first call and kept until the program exits, so the pointers and references handed
// out by Find and Get stay valid. A culture may leave its AM and PM texts empty as long as its
// patterns have no t, as ru-RU and de-DE do.
const std::array<Culture, 5>& Cultures() {
  static const std::array<Culture, 5> cultures = {
      Culture("ru-RU", "dd.MM.yyyy", "H:mm:ss", "H:mm", "", ""),
      Culture("en-US", "M/d/yyyy", "h:mm:ss tt", "h:mm tt", "AM", "PM"),
      Culture("en-GB", "dd/MM/yyyy", "HH:mm:ss", "HH:mm", "AM", "PM"),
      Culture("de-DE", "dd.MM.yyyy", "HH:mm:ss", "HH:mm", "", ""),
      Culture("", "MM/dd/yyyy", "HH:mm:ss", "HH:mm", "AM", "PM"),
  };
  return cultures;
}

bool IsPatternLetter(char c) {
  return c == 'd' || c == 'M' || c == 'y' || c == 'H' || c == 'h' || c == 'm' || c == 's' ||
         c == 't';
}

// Calls `on_field(letter, count)` for each run of a pattern letter and `on_literal(c)` for
// every other character; stops early when a callback returns false.
template <class Field, class Literal>
bool WalkPattern(std::string_view pattern, Field on_field, Literal on_literal) {
  // Moves on by whole runs: "dd.MM" gives the field d with count 2, the literal '.', then the
  // field M with count 2. A literal has a run of 1, so repeated literals are reported one at a
  // time.
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    std::size_t run = 1;
    if (IsPatternLetter(c)) {
      while (i + run < pattern.size() && pattern[i + run] == c) ++run;
      if (!on_field(c, static_cast<int>(run))) return false;
    } else if (!on_literal(c)) {
      return false;
    }
    i += run;
  }
  return true;
}

// The defaults stand for whatever a pattern does not mention, which is why a short date read alone
// means midnight. pm stays unset until an AM or PM text has been read.
struct Fields {
  std::int64_t year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool twelve_hour = false;
  std::optional<bool> pm;
};

// Walks the pattern and the text in step: each field or literal consumes its part of the text, and
// the first mismatch ends the walk. Ranges are checked after the walk, because a day may come
// before the month and year that limit it.
std::optional<DateTime> ParsePattern(std::string_view pattern, std::string_view text,
                                     std::string_view am, std::string_view pm) {
  text::TextScanner in(text);
  Fields f;
  const bool matched = WalkPattern(
      pattern,
      [&](char letter, int count) {
        switch (letter) {
          case 'd':
            return in.TakeNumber(1, 2, f.day);
          case 'M':
            return in.TakeNumber(1, 2, f.month);
          case 'y':
            // The run length is the least number of digits, so yyyy demands exactly four and
            // "14.05.19" is refused.
            return in.TakeNumber(count, 4, f.year);
          case 'H':
            return in.TakeNumber(1, 2, f.hour);
          case 'h':
            // The hour cannot be settled yet, as the AM or PM text comes later in the pattern; the
            // flag defers the conversion until after the walk.
            f.twelve_hour = true;
            return in.TakeNumber(1, 2, f.hour);
          case 'm':
            return in.TakeNumber(1, 2, f.minute);
          case 's':
            return in.TakeNumber(1, 2, f.second);
          case 't':
            // Empty designators are skipped rather than matched, so a t in a pattern of a culture
            // without them fails the parse.
            if (!am.empty() && in.TakeWordNoCase(am)) {
              f.pm = false;
            } else if (!pm.empty() && in.TakeWordNoCase(pm)) {
              f.pm = true;
            } else {
              return false;
            }
            return true;
        }
        return false;
      },
      [&](char c) { return c == ' ' ? in.TakeSpaces() : in.Take(c); });
  // Text left over is a failure too; otherwise the short date pattern would accept a date followed
  // by anything.
  if (!matched || !in.AtEnd()) return std::nullopt;
  if (f.twelve_hour) {
    if (f.hour < 1 || f.hour > 12 || !f.pm.has_value()) return std::nullopt;
    // The remainder turns 12 into 0 before the afternoon's 12 is added: 12 AM is 0, 12 PM is 12
    // and 3 PM is 15.
    f.hour = f.hour % 12 + (*f.pm ? 12 : 0);
  }
  // DaysInMonth gives 0 for an impossible month or year, so the day check below refuses those as
  // well and the throwing constructor is not reached with them.
  const int days = DateTime::DaysInMonth(static_cast<int>(f.year), static_cast<int>(f.month));
  if (f.day < 1 || f.day > days || f.hour > 23 || f.minute > 59 || f.second > 59) {
    return std::nullopt;
  }
  return DateTime(static_cast<int>(f.year), static_cast<int>(f.month), static_cast<int>(f.day),
                  static_cast<int>(f.hour), static_cast<int>(f.minute), static_cast<int>(f.second));
}

std::string FormatPattern(std::string_view pattern, const DateTime& value, std::string_view am,
                          std::string_view pm) {
  // A value outside the calendar (a negative time left) prints as the nearest end of it.
  const DateTime v(std::clamp(value.Ticks(), std::int64_t{0}, DateTime::MaxValue().Ticks()));
  std::string out;
  WalkPattern(
      pattern,
      [&](char letter, int count) {
        // Pads to two digits at most: hour 9 prints as "9" for H and "09" for HH. The year uses
        // the full count instead.
        const int width = std::min(count, 2);
        switch (letter) {
          case 'd':
            text::AppendPadded(out, v.Day(), width);
            break;
          case 'M':
            text::AppendPadded(out, v.Month(), width);
            break;
          case 'y':
            text::AppendPadded(out, v.Year(), count);
            break;
          case 'H':
            text::AppendPadded(out, v.Hour(), width);
            break;
          case 'h':
            // Midnight and noon both have remainder 0 and print as 12; hour 13 prints as 1.
            text::AppendPadded(out, v.Hour() % 12 == 0 ? 12 : v.Hour() % 12, width);
            break;
          case 'm':
            text::AppendPadded(out, v.Minute(), width);
            break;
          case 's':
            text::AppendPadded(out, v.Second(), width);
            break;
          case 't':
            out += v.Hour() < 12 ? am : pm;
            break;
        }
        return true;
      },
      [&](char c) {
        out.push_back(c);
        return true;
      });
  return out;
}

}  // namespace

// Members are initialised in the order the class declares them, so the general forms must stay
// declared last. They read the finished members, not the parameters, which have been moved from by
// then.
Culture::Culture(std::string name, std::string short_date, std::string long_time,
                 std::string short_time, std::string am, std::string pm)
    : name_(std::move(name)),
      short_date_(std::move(short_date)),
      long_time_(std::move(long_time)),
      short_time_(std::move(short_time)),
      am_(std::move(am)),
      pm_(std::move(pm)),
      general_(short_date_ + " " + long_time_),
      general_short_(short_date_ + " " + short_time_) {}

// The name must match exactly, including case and the hyphen; "en_US" is found through FromLocale,
// not here.
const Culture* Culture::Find(std::string_view name) {
  for (const Culture& culture : Cultures()) {
    if (culture.Name() == name) return &culture;
  }
  return nullptr;
}

const Culture& Culture::Get(std::string_view name) {
  const Culture* culture = Find(name);
  // Relies on ru-RU staying in the table, since the result of this second lookup is not checked.
  // Invariant relies on the empty name in the same way.
  return culture != nullptr ? *culture : *Find("ru-RU");
}

const Culture& Culture::Invariant() {
  return *Find("");
}

const Culture* Culture::FromLocale(std::string_view locale) {
  // language_TERRITORY[.codeset][@modifier]
  const std::size_t end = locale.find_first_of(".@");
  // Without a codeset or modifier, end is npos and substr takes the whole text. "de_DE@euro" is
  // cut to "de_DE" and becomes "de-DE".
  std::string name(locale.substr(0, end));
  std::replace(name.begin(), name.end(), '_', '-');
  if (name.empty()) return nullptr;  // "" would be the invariant culture
  return Find(name);
}

const Culture& Culture::Current() {
  // The first of these that is set and not empty decides, as for the C library's LC_TIME.
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const Culture* culture = FromLocale(value);
    // An unknown locale does not pass the choice on to the next variable: LC_ALL=C with
    // LANG=en_US.UTF-8 gives ru-RU.
    return culture != nullptr ? *culture : Get("ru-RU");
  }
  return Get("ru-RU");
}

std::string Culture::FormatGeneral(const DateTime& value) const {
  return FormatPattern(general_, value, am_, pm_);
}

std::string Culture::FormatLongTime(const DateTime& value) const {
  return FormatPattern(long_time_, value, am_, pm_);
}

std::string Culture::FormatShortDate(const DateTime& value) const {
  return FormatPattern(short_date_, value, am_, pm_);
}

std::optional<DateTime> Culture::Parse(std::string_view text) const {
  const std::string_view trimmed = text::TrimBlanks(text);
  // Tried first, as it reads the same in every culture. No pattern in the table starts with the
  // year, so this cannot take a text meant for one of them. It may return a Local value, unlike
  // the patterns below.
  if (std::optional<DateTime> round_trip = ParseRoundTrip(trimmed)) return round_trip;
  // Each attempt starts again from the beginning of the text and must use all of it. In ru-RU,
  // "14.05.2019 13:40" fails the general form for want of seconds and matches the next one.
  for (const std::string* pattern : {&general_, &general_short_, &short_date_}) {
    if (std::optional<DateTime> value = ParsePattern(*pattern, trimmed, am_, pm_)) return value;
  }
  return std::nullopt;
}

}  // namespace engine
