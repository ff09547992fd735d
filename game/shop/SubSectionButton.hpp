// A sub-section tab of a navigation (the shop's, or with Inv the inventory's): a click shows
// its content panel and hides the panel of every other sub-section of the same variant.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/EventSubscriptions.hpp"

namespace farm {

class SectionButton;

class SubSectionButton : public engine::ComponentOf<SubSectionButton> {
 public:
  static constexpr const char* kTypeName = "SubSectionButton";

  // The animator of the sub-section's content panel ("Open", "Close").
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> button;
  bool Hided = true;
  bool Inv = false;

  // The content panel's rectangle (the object that carries anim), taken at creation.
  engine::RectTransform* rect() const { return rect_.get(); }

  void Show();
  void Hide(SubSectionButton* category);
  // Shows this sub-section when it is the first of `Section` (matched by object name).
  void ShowOnClickParentSelection(SectionButton* Section);

  void OnCreate() override;
  void OnDestroyed() override;

  template <class V>
  void Fields(V& v) {
    v("anim", anim);
    v("button", button);
    v("Hided", Hided);
    v("Inv", Inv);
  }

 private:
  void Play(const char* trigger);

  engine::Ref<engine::RectTransform> rect_;
  EventSubscriptions events_;
};

}  // namespace farm
