// A section tab of a navigation (the shop's, or with Inv the inventory's): a click announces it
// on its variant's section event, and every other unfolded section of that variant folds.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/shop/SubSectionButton.hpp"

namespace farm {

class SectionButton : public engine::ComponentOf<SectionButton> {
 public:
  static constexpr const char* kTypeName = "SectionButton";

  // Folds and unfolds the section ("Open", "Close").
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> button;
  bool Closed = true;
  // Parent of the section's sub-section buttons.
  engine::Ref<engine::Transform> SubSelections;
  bool Inv = false;

  // The first sub-section button under SubSelections (inactive ones included), found at
  // creation.
  SubSectionButton* FirstChild() const { return first_child_.get(); }

  void OpenCategory();
  void CloseCategory(SectionButton* category);

  void OnCreate() override;
  void OnDestroyed() override;

  template <class V>
  void Fields(V& v) {
    v("anim", anim);
    v("button", button);
    v("Closed", Closed);
    v("SubSelections", SubSelections);
    v("Inv", Inv);
  }

 private:
  void Play(const char* trigger);

  engine::Ref<SubSectionButton> first_child_;
  EventSubscriptions events_;
};

}  // namespace farm
