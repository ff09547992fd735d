// The text form of a duration, "[-][d.]hh:mm:ss[.fffffff]": "00:01:30", "1.02:03:04",
// "-00:00:00.5000000".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/time/TimeSpan.hpp"

namespace engine {

// Days only when there is at least one whole day; the seven-digit fraction only when the
// duration has a fractional second.
std::string FormatDuration(TimeSpan span);

// Reads the form above, with 1 to 7 fraction digits and hours, minutes and seconds of one or
// two digits; blanks around it allowed. Nothing for any other text or an out-of-range value.
std::optional<TimeSpan> ParseDuration(std::string_view text);

}  // namespace engine
