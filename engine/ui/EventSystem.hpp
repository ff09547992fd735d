// The interface event system: what lies under a screen point, topmost first — interface
// widgets first (in drawing order, topmost first), then scene objects under the pointer (a
// physics point query). A press that lands on a widget is not delivered to the object behind.
//
// Its pointer step (step 3 of the frame) reads the scene's Pointer service:
//   went down  the topmost hit takes the press: a widget (its nearest button shows pressed,
//              its nearest scroll view may start a drag), or a scene object, whose components
//              all get OnPointerDown (switched-off ones too);
//   held       a press in a scroll view that moves beyond dragThreshold drags its content and
//              cancels the button press;
//   went up    a pressed button that is still under the pointer and can click is clicked; a
//              pressed scene object's components get OnPointerUp, then OnPointerTap when the
//              pointer is over one of that object's colliders.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/FrameSystem.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Vector.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollView.hpp"

namespace engine {

class Canvas;
class Scene;

struct RaycastHit {
  SceneObject* object = nullptr;
  bool isWidget = false;  // the object carries an interface graphic (image, text)
};

class EventSystem : public FrameSystem {
 public:
  // How far (screen pixels) a press must move before it drags a scroll view.
  float dragThreshold = 8.0f;
  // Told of every click, just before the button's own actions run (the game's tap sound), and
  // of every press refused by a greyed button, before the button's own refusal.
  std::function<void(const Button&)> onClick;
  std::function<void(const Button&)> onRefused;

  // Everything under `screen` (pixels, origin top left), topmost first.
  std::vector<RaycastHit> RaycastAll(const Scene& scene, Vec2 screen) const;

  void BeginFrame(Scene& scene) override;
  void PointerStep(Scene& scene) override;
  // A canvas may have come, gone, switched or moved under another parent: the canvases are
  // looked for again.
  void Attached(Scene&) override { canvases_of_ = nullptr; }
  void ComponentAdded(Component&) override { canvases_of_ = nullptr; }
  void ComponentChanged(Component&) override { canvases_of_ = nullptr; }
  void ComponentGone(Component&) override { canvases_of_ = nullptr; }
  void ObjectChanged(SceneObject&) override { canvases_of_ = nullptr; }

  // The widget or scene object holding the current press, if any.
  SceneObject* pressedWidget() const { return pressed_widget_.get(); }
  SceneObject* pressedObject() const { return pressed_object_.get(); }
  bool dragging() const { return dragging_; }

 private:
  void Press(Scene& scene, Vec2 screen);
  void Hold(Vec2 screen);
  void Release(Scene& scene, Vec2 screen);
  void Clear();

  Ref<SceneObject> pressed_widget_;
  Ref<Button> pressed_button_;
  // A greyed button pressed: told when the press is let go over it.
  Ref<Button> refused_button_;
  Ref<ScrollView> pressed_scroll_;
  Ref<SceneObject> pressed_object_;
  Vec2 press_position_{};
  Vec2 last_position_{};
  bool dragging_ = false;
  // The root canvases that get the screen's size each frame, as found in `canvases_of_`.
  std::vector<Canvas*> canvases_;
  const Scene* canvases_of_ = nullptr;
};

}  // namespace engine
