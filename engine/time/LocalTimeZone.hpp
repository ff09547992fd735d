// Conversions between local and universal time by the system's time zone rules. The zone is
// read from the TZ environment variable when set (re-read whenever it changes), else from the
// system.
#pragma once

#include "engine/time/DateTime.hpp"
#include "engine/time/TimeSpan.hpp"

namespace engine {

// Ticks of 1970-01-01 00:00:00, the start of the system's clock.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Offsets are whole minutes (historical offsets with seconds are cut to the minute), so that a
// local time printed with its offset reads back as the same time.

// The local zone's offset from universal time at the universal instant `utc` (ticks only).
TimeSpan LocalOffsetAtUtc(DateTime utc);

// The offset in force at the local wall-clock time `local` (ticks only). A time repeated when
// the clocks go back takes the standard (smaller) offset; a time skipped when they go forward
// takes the offset in force before the change.
TimeSpan LocalOffset(DateTime local);

// Universal (or unspecified, taken as universal) to local; a local value is returned as it is.
// Results beyond the calendar's ends are held at the ends.
DateTime ToLocalTime(DateTime value);

// Local (or unspecified, taken as local) to universal; a universal value is returned as it is.
DateTime ToUniversalTime(DateTime value);

}  // namespace engine
