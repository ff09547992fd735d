// The marker of a navigation (shop or, with Inv, inventory): glides to the selected sub-section
// tab, hides while a section is picked and shows again with the next sub-section.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Animator.hpp"
#include "game/core/EventSubscriptions.hpp"

namespace farm {

class SectionButton;
class SubSectionButton;

class PointerLerp : public engine::ComponentOf<PointerLerp> {
 public:
  static constexpr const char* kTypeName = "PointerLerp";

  // Where the marker is heading; none: it stays where it is.
  engine::Ref<engine::Transform> target;
  // Shows and hides the marker ("Open", "Close").
  engine::Ref<engine::Animator> anim;
  // Approach rate per second.
  float Speed = 5;
  bool Hided = false;
  bool Inv = false;

  engine::Transform* pointerTr() const { return PointerTr.get(); }

  void SetTarget(SubSectionButton* subSectionButton);
  void Show();
  void Hide();

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("anim", anim);
    v("Speed", Speed);
    v("Hided", Hided);
    v("Inv", Inv);
  }

 private:
  void HideOnSection(SectionButton* section);
  void Play(const char* trigger);

  engine::Ref<engine::Transform> PointerTr;
  EventSubscriptions events_;
};

}  // namespace farm
