// A pressable interface element: click actions added and removed, and an interactable flag
// (a disabled button looks greyed and ignores presses). Its look follows its state through
// a tint of its target graphic (the graphic on its own object unless one is set).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

class Button : public ComponentOf<Button> {
 public:
  static constexpr const char* kTypeName = "Button";
  using ClickId = std::uint64_t;

  bool interactable = true;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
  Ref<Graphic> targetGraphic;

  ClickId AddClick(std::function<void()> action) {
    actions_.push_back({++last_id_, std::move(action)});
    return last_id_;
  }
  void RemoveClick(ClickId id) {
    std::erase_if(actions_, [id](const Action& a) { return a.id == id; });
  }
  void RemoveAllClicks() { actions_.clear(); }
  // Actions for a press and release on the button while it is shown but not interactable, so
  // that a greyed control can say why it does nothing.
  ClickId AddRefusedClick(std::function<void()> action) {
    refused_.push_back({++last_id_, std::move(action)});
    return last_id_;
  }
  void RefusedClick() {
    const std::vector<Action> snapshot = refused_;
    for (const Action& a : snapshot) a.run();
  }
  // Shown and switched on, but greyed: a press on it is refused.
  bool Refuses() const { return !interactable && enabled() && object().activeInHierarchy(); }
  // Runs the click actions (the interface event system calls it for a press and release on
  // the button while it is interactable).
  void Click() {
    const std::vector<Action> snapshot = actions_;
    for (const Action& a : snapshot) a.run();
  }

  // Whether a press and release on it clicks now: interactable, switched on, active.
  bool CanClick() const { return interactable && enabled() && object().activeInHierarchy(); }
  bool pressed() const { return pressed_; }
  // Set by the event system while the pointer holds the button down.
  void SetPressed(bool pressed) { pressed_ = pressed; }
  // The tint its target graphic is drawn with now.
  Color currentTint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
  }
  Graphic* target() const {
    if (Graphic* set = targetGraphic.get()) return set;
    return object().GetComponent<Graphic>();
  }

  template <class V>
  void Fields(V& v) {
    v("interactable", interactable);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("targetGraphic", targetGraphic);
  }

 private:
  struct Action {
    ClickId id;
    std::function<void()> run;
  };
  std::vector<Action> actions_;
  std::vector<Action> refused_;
  ClickId last_id_ = 0;
  bool pressed_ = false;
};

}  // namespace engine
