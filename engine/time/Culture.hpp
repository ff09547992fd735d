// Culture-dependent date-time text: the general date and time form and the long time form of
// a few common cultures, and the device's culture taken from the locale environment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/time/DateTime.hpp"

namespace engine {

class Culture {
 public:
  // The device's culture from LC_ALL, then LC_TIME, then LANG ("ru_RU.UTF-8" is ru-RU); ru-RU
  // when none is set or the one set is not known here. Read afresh on every call.
  static const Culture& Current();
  // A culture by its name ("ru-RU", "en-US", "de-DE", "en-GB"; "" is the invariant culture);
  // nullptr when not known here.
  static const Culture* Find(std::string_view name);
  // As Find, but ru-RU when the name is not known.
  static const Culture& Get(std::string_view name);
  static const Culture& Invariant();
  // The culture of a locale value such as "en_US.UTF-8" or "de_DE@euro"; nullptr if unknown.
  static const Culture* FromLocale(std::string_view locale);

  const std::string& Name() const { return name_; }
  // Patterns in the usual letters: d, dd, M, MM, yyyy, H, HH, h, hh, mm, ss, tt (AM/PM).
  const std::string& ShortDatePattern() const { return short_date_; }
  const std::string& LongTimePattern() const { return long_time_; }

  // Short date, a space, long time; whole seconds ("14.05.2019 13:40:00" in ru-RU).
  std::string FormatGeneral(const DateTime& value) const;
  // The time of day in the long time form ("0:05:30" in ru-RU); whole days are not shown.
  std::string FormatLongTime(const DateTime& value) const;
  std::string FormatShortDate(const DateTime& value) const;

  // Reads the round-trip form (DateTimeText.hpp), this culture's general form, its short date
  // alone (midnight) or its short date with hours and minutes. Blanks around the text are
  // allowed. The culture's forms read as Unspecified (a wall-clock reading without offset).
  std::optional<DateTime> Parse(std::string_view text) const;

  Culture(std::string name, std::string short_date, std::string long_time, std::string short_time,
          std::string am, std::string pm);

 private:
  std::string name_;
  std::string short_date_;
  std::string long_time_;
  std::string short_time_;
  std::string am_;
  std::string pm_;
  // The general forms, put together once: a save formats thousands of times.
  std::string general_;
  std::string general_short_;
};

}  // namespace engine
