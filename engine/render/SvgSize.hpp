// The size an SVG document gives itself, read from its text without rasterising it, so that a
// picture too large for a texture is refused before the rasteriser is asked for it.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

struct SvgSize {
  double width = 0;
  double height = 0;
};

// The size in pixels at 96 dots per inch, read the way SDL_image's SVG reader reads it: the
// "width" and "height" of the svg elements (in px, pt, pc, mm, cm, in, em or ex), each one
// that is missing taken from the "viewBox". None when the document gives neither.
std::optional<SvgSize> ReadSvgSize(std::string_view text);

}  // namespace engine
