// Draws the interface over the sprites: every widget of every canvas in drawing order (later
// siblings on top), with the button tints, fade opacities, drop shadows and scroll clips.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Button;
class Canvas;
class FadeGroup;
class Graphic;
class RectTransform;
class Scene;
class SceneObject;
class Shadow;
class UiPainter;

void DrawCanvases(const Scene& scene, UiPainter& painter);

// What the canvases' drawing depends on besides the widgets' own fields, found by one walk of
// their trees: the canvases in order and, for each widget that shows, its canvas, the fade
// groups and scroll viewports above it, its shadow and the button that tints it. It holds while
// no object of the interface is activated, put under another parent, switched, added or
// removed (the scene reports each of those); the colours, texts, opacities and rectangles are
// read anew every time it draws.
class CanvasWidgets {
 public:
  void Collect(const Scene& scene);
  // Gives the canvases the main camera's screen size and draws every widget.
  void Draw(const Scene& scene, UiPainter& painter) const;

 private:
  struct Widget {
    Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    std::size_t fades_from = 0, fades_to = 0;
    std::size_t clips_from = 0, clips_to = 0;
    const Shadow* shadow = nullptr;
    const Button* tint = nullptr;
  };
  void Walk(const Canvas& canvas, const SceneObject& object);

  std::vector<Canvas*> canvases_;
  std::vector<Widget> widgets_;
  // The chains of fade groups and viewports above each widget, one after another.
  std::vector<const FadeGroup*> fades_;
  std::vector<const RectTransform*> clips_;
  // While walking: the chains above the object walked.
  std::vector<const FadeGroup*> fade_path_;
  std::vector<const RectTransform*> clip_path_;
  std::vector<const SceneObject*> viewports_;
  std::vector<std::pair<const Graphic*, const Button*>> tints_;
};

}  // namespace engine
