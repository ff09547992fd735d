// Breaks a text into the lines it is drawn in: at every "\n", and, given a width, at spaces
// where a line would grow wider (a word wider than the whole width is broken between
// letters, never inside a UTF-8 character).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Width of a piece of text in pixels.
using TextWidth = std::function<float(std::string_view)>;

// `max_width` <= 0: no wrapping. An empty text has no lines.
std::vector<std::string> BreakLines(std::string_view text, float max_width,
                                    const TextWidth& width_of);

}  // namespace engine
