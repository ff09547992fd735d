/*
 * Passes the sprite, null included, on to the painter; the canvas scale is not used.
 */
#include "engine/ui/Image.hpp"

#include "engine/ui/UiPainter.hpp"

namespace engine {

void Image::Draw(UiPainter& painter, const ScreenRect& rect, Color color, float,
                 const ScreenRect& clip) const {
  painter.DrawImage(sprite_.get(), rect, color, clip);
}

}  // namespace engine
