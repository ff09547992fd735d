/*
 * Turns the state of the scene's pointer into button clicks, refusals, scroll drags and object
 * taps. Press looks once at what lies under the point and remembers in the Ref members what took
 * it; Hold and Release work from those, so a press stays with what it began on when the pointer
 * moves away. PointerStep updates last_position_ at its very end, because Hold measures from the
 * previous step. Press begins with Clear and Release ends with it, so nothing carries over from
 * one press to the next.
 */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/Pointer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/WidgetList.hpp"

namespace engine {

namespace {

// The search begins at the object itself, so a button is found from its own graphic as well as
// from a label below it. The result is null when the root is passed without a match.
template <class T>
T* NearestAbove(SceneObject* object) {
  for (SceneObject* o = object; o != nullptr; o = o->parent()) {
    if (T* found = o->GetComponent<T>()) return found;
  }
  return nullptr;
}

// Without a physics world or a main camera the result is empty: no scene object can be hit, while
// widgets still can.
std::vector<Collider*> CollidersAt(const Scene& scene, Vec2 screen) {
  const PhysicsWorld* physics = scene.Service<PhysicsWorld>();
  const Camera* camera = Camera::Main(scene);
  if (physics == nullptr || camera == nullptr) return {};
  return physics->OverlapPoint(scene, camera->ScreenToWorld(screen));
}

// Pointer hooks go to every created component of the object, switched on or off.
template <class Hook>
void Deliver(SceneObject& object, Hook hook) {
  for (Component* c : object.GetComponents<Component>()) {
    if (c->Created()) hook(*c);
  }
}

}  // namespace

std::vector<RaycastHit> EventSystem::RaycastAll(const Scene& scene, Vec2 screen) const {
  std::vector<RaycastHit> hits;
  const std::vector<WidgetEntry> widgets = CollectWidgets(scene);
  // Widgets are listed in drawing order, so reading from the back gives the topmost first. A point
  // inside the rectangle but outside the clip misses, as with a row scrolled out of its viewport.
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
    if (!it->hittable || !it->clip.Contains(screen) || !it->rect.Contains(screen)) continue;
    hits.push_back({&it->graphic->object(), true});
  }
  for (Collider* collider : CollidersAt(scene, screen)) {
    SceneObject* object = &collider->object();
    // An object with several colliders under the point is reported once, and one already hit as a
    // widget stays a widget.
    const bool seen = std::any_of(hits.begin(), hits.end(),
                                  [object](const RaycastHit& h) { return h.object == object; });
    if (!seen) hits.push_back({object, false});
  }
  return hits;
}

void EventSystem::BeginFrame(Scene& scene) {
  // The canvases are searched for again only after one of the change hooks has reset canvases_of_,
  // or when another scene is passed. The screen size is still handed out in each call, as it can
  // change without any of those hooks.
  if (canvases_of_ != &scene) {
    canvases_ = Canvas::InDrawingOrder(scene);
    canvases_of_ = &scene;
  }
  const Camera* camera = Camera::Main(scene);
  if (camera == nullptr) return;
  for (Canvas* canvas : canvases_) canvas->SetScreenSize(camera->screenSize());
}

void EventSystem::PointerStep(Scene& scene) {
  const Pointer* pointer = scene.Service<Pointer>();
  if (pointer == nullptr) return;
  const Vec2 at = pointer->ScreenPosition();
  if (pointer->WentDown()) {
    Press(scene, at);
  } else if (pointer->Held()) {
    Hold(at);
  }
  // Not an else branch: when the pointer goes down and up within one frame, Press and Release both
  // run and the quick tap still counts.
  if (pointer->WentUp()) Release(scene, at);
  last_position_ = at;
}

void EventSystem::Press(Scene& scene, Vec2 screen) {
  Clear();
  press_position_ = screen;
  const std::vector<RaycastHit> hits = RaycastAll(scene, screen);
  if (hits.empty()) return;
  const RaycastHit& top = hits.front();
  if (top.isWidget) {
    pressed_widget_ = Ref<SceneObject>(top.object);
    // Only the nearest button is considered. If it can neither click nor refuse, no button further
    // up is tried; likewise a disabled nearest scroll view means no drag.
    Button* button = NearestAbove<Button>(top.object);
    if (button != nullptr && button->CanClick()) {
      button->SetPressed(true);
      pressed_button_ = Ref<Button>(button);
    } else if (button != nullptr && button->Refuses()) {
      refused_button_ = Ref<Button>(button);
    }
    ScrollView* scroll = NearestAbove<ScrollView>(top.object);
    if (scroll != nullptr && scroll->enabled()) pressed_scroll_ = Ref<ScrollView>(scroll);
    return;
  }
  pressed_object_ = Ref<SceneObject>(top.object);
  Deliver(*top.object, [](Component& c) { c.OnPointerDown(); });
}

void EventSystem::Hold(Vec2 screen) {
  ScrollView* scroll = pressed_scroll_.get();
  if (scroll == nullptr) return;
  if (!dragging_) {
    const Vec2 moved = screen - press_position_;
    // The distance is a straight line from the press point, and must exceed the threshold. At 8
    // pixels, a move of (3, 4) has length 5 and stays a press, while (6, 8) has length 10 and
    // starts a drag.
    if (std::hypot(moved.x, moved.y) <= dragThreshold) return;
    dragging_ = true;
    // A drag is not a click: the button under the finger lets go.
    if (Button* button = pressed_button_.get()) button->SetPressed(false);
    pressed_button_ = nullptr;
    refused_button_ = nullptr;
    // The first scroll covers the whole distance since the press, so the content catches up with
    // the pointer; later ones add only the movement since the last step.
    scroll->ScrollBy(moved);
    return;
  }
  scroll->ScrollBy(screen - last_position_);
}

void EventSystem::Release(Scene& scene, Vec2 screen) {
  if (Button* button = pressed_button_.get()) {
    button->SetPressed(false);
    // What lies under the pointer is looked up again, since it may have moved since the press.
    // Comparing the nearest buttons lets a press on the label end on the button's background.
    // CanClick is asked again because the button may have changed meanwhile.
    const std::vector<RaycastHit> hits = RaycastAll(scene, screen);
    const bool still_over = !hits.empty() && hits.front().isWidget &&
                            NearestAbove<Button>(hits.front().object) == button;
    if (still_over && button->CanClick()) {
      if (onClick) onClick(*button);
      button->Click();
    }
  }
  if (Button* button = refused_button_.get()) {
    const std::vector<RaycastHit> hits = RaycastAll(scene, screen);
    const bool still_over = !hits.empty() && hits.front().isWidget &&
                            NearestAbove<Button>(hits.front().object) == button;
    if (still_over && button->Refuses()) {
      if (onRefused) onRefused(*button);
      button->RefusedClick();
    }
  }
  if (SceneObject* object = pressed_object_.get()) {
    Deliver(*object, [](Component& c) { c.OnPointerUp(); });
    // The tap test asks for the colliders directly instead of using RaycastAll, so a widget or
    // another object in front does not prevent the tap.
    const std::vector<Collider*> under = CollidersAt(scene, screen);
    const bool over_same = std::any_of(under.begin(), under.end(),
                                       [object](Collider* c) { return &c->object() == object; });
    // The reference is read again because an OnPointerUp handler may have removed the object.
    if (over_same && pressed_object_.get() != nullptr) {
      Deliver(*object, [](Component& c) { c.OnPointerTap(); });
    }
  }
  Clear();
}

// Drops the references only; Hold and Release take the pressed look off the button themselves.
void EventSystem::Clear() {
  pressed_widget_ = nullptr;
  pressed_button_ = nullptr;
  refused_button_ = nullptr;
  pressed_scroll_ = nullptr;
  pressed_object_ = nullptr;
  dragging_ = false;
}

}  // namespace engine
