// Draws the interface over the sprites: every widget of every canvas in drawing order (later
// siblings on top), with the button tints, fade opacities, drop shadows and scroll clips.
#pragma once

namespace engine {

class Scene;
class UiPainter;

void DrawCanvases(const Scene& scene, UiPainter& painter);

}  // namespace engine
