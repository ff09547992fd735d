// Something the renderer draws over the scene's sprites, in screen pixels: the interface, or a
// plain draw pass. A frame first asks every layer to work out what it will draw; when neither
// the sprites nor any layer changed, the frame is not drawn again (the last one still shows).
#pragma once

#include <vector>

#include "engine/render/ScreenRect.hpp"

namespace engine {

class Painter;
class Scene;

class DrawLayer {
 public:
  virtual ~DrawLayer() = default;
  // Works out what the layer draws this frame; true when that differs from what it drew the
  // last time (a layer that cannot tell says true).
  virtual bool Prepare(Scene& scene, Painter& painter) = 0;
  // Draws what Prepare worked out.
  virtual void Draw(Scene& scene, Painter& painter) = 0;
  // Something in the scene came, went, moved, switched or changed its look since the last
  // Prepare (a layer may keep what it found in the scene until then).
  virtual void SceneChanged() {}
  // Rectangles the layer covers with fully opaque pixels, as of the last Prepare: whatever lies
  // wholly inside one of them beneath the layer is not drawn.
  const std::vector<ScreenRect>& opaque() const { return opaque_; }

 protected:
  std::vector<ScreenRect> opaque_;
};

}  // namespace engine
