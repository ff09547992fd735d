// JSON text read within bounds, so that a broken or hostile file (content, preferences, a
// script) is refused with a reason instead of taking the program down: nesting deeper than
// kMaxJsonDepth (which the recursive walks over a document could not survive) and numbers
// outside what a double holds (1e309) are errors like any syntax error.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kMaxJsonDepth = 128;

// Parses `text` into `out`; "" on success, otherwise what is wrong and where it is known
// ("syntax error at line 3, column 14: ...", "a number out of range: ...").
std::string ParseJsonText(std::string_view text, nlohmann::json& out);

}  // namespace engine
