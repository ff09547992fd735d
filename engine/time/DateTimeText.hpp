// The round-trip ISO 8601 text of a date-time, as the save document stores production times:
// "2019-05-14T13:30:12.521+03:00" (local), "...Z" (universal), no suffix (unspecified).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/time/DateTime.hpp"

namespace engine {

// Up to seven fraction digits, trailing zeros dropped (no point when the fraction is zero);
// a local value carries the local offset in force at that date.
std::string FormatRoundTrip(const DateTime& value);

// Reads the form above (1 to 7 fraction digits; blanks around it allowed). A value with an
// offset or "Z" is turned into local time (kind Local); one without is Unspecified. Nothing
// for any other text or a date outside the calendar.
std::optional<DateTime> ParseRoundTrip(std::string_view text);

}  // namespace engine
