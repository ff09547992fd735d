// What the painter hands the drawing device, call by call, in the device's own terms: a bench
// draws the same frame again from these with nothing but SDL (its anchor).
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/ScreenRect.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

class Texture;

struct PaintCall {
  enum class Kind { Clear, Fill, Picture, TextLine };
  Kind kind = Kind::Clear;
  std::uint32_t rgb = 0xFFFFFF;  // the fill's or clear's colour, a picture's or text's tint
  std::uint8_t alpha = 255;
  // The device's clip rectangle while it draws; none: the whole frame.
  bool clipped = false;
  PixelRect clip;
  ScreenRect fill;  // Fill
  // Picture: `source` of `texture` into `dest`, mirrored as asked.
  const Texture* texture = nullptr;
  PixelRect source;
  bool flipX = false;
  bool flipY = false;
  PixelRect dest;  // Picture, TextLine (whole pixels)
  // TextLine: one line of text at a font size.
  std::string text;
  int size = 0;
};

class PaintRecorder {
 public:
  virtual ~PaintRecorder() = default;
  virtual void Record(const PaintCall& call) = 0;
};

}  // namespace engine
