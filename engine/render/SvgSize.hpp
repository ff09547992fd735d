// The size an SVG document gives itself, read from its root element's "width" and "height"
// attributes without rasterising it, so that a picture wanted at another size is rasterised
// once, at that size.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

struct SvgSize {
  int width = 0;
  int height = 0;
};

// The size SDL_image's loader gives the document: both attributes as plain numbers or in
// "px", each rounded up. None when the document says its size another way (other units, a
// percentage, a viewBox alone), which only rasterising it tells.
std::optional<SvgSize> SvgDocumentSize(std::string_view document);

}  // namespace engine
