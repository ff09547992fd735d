// The value forms of the save document: how numbers, flags and coordinates are written into
// attribute texts, and how the rebuild reads them back whatever the device's culture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace farm {

// Decimal digits with a minus sign for a negative value.
std::string IntegerText(std::int64_t value);
// The coordinate widened to double, rounded to `decimals` places with ties to even, printed
// as the shortest text that reads back as the same double ("1.5", "-2", "-0", "INF").
std::string RoundedText(float value, int decimals);
// The coordinate unrounded, as the shortest text that reads back as the same float.
std::string SingleText(float value);
std::string BooleanText(bool value);

// Readers: blanks around the text are allowed; nothing for a text of another form.
// Integers: an optional sign and decimal digits, within 32 bits.
std::optional<std::int32_t> ReadInteger(std::string_view text);
// Coordinates: a point as decimal separator, also "INF" and "-INF".
std::optional<float> ReadSingle(std::string_view text);
// "true" or "false" in any letter case.
std::optional<bool> ReadBoolean(std::string_view text);

}  // namespace farm
