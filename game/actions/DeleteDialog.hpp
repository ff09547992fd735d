// The question the action ring asks before it removes an object for good: "Удалить?" with Да
// and Нет. Nothing is paid back for a removed object, and the dialog says so.
#pragma once

#include "engine/scene/Ref.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/farm/Buildable.hpp"
#include "game/ui/Window.hpp"

namespace farm {

class DeleteDialog : public engine::ComponentOf<DeleteDialog, Window> {
 public:
  static constexpr const char* kTypeName = "DeleteDialog";

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> YesB;
  engine::Ref<engine::Button> NoB;
  // Shows the name of the object in question.
  engine::Ref<engine::Text> NameT;

  engine::Animator* animator() const override { return anim.get(); }
  void SetAnimator(engine::Animator* value) override {
    anim = engine::Ref<engine::Animator>(value);
  }

  // Opens the dialog for `target` (a crop of a bed, not the bed), named `name`.
  void Ask(Buildable& target, const std::string& name);
  Buildable* target() const { return target_.get(); }

  void OnFirstFrame() override;

  template <class V>
  void Fields(V& v) {
    v("anim", anim);
    v("YesB", YesB);
    v("NoB", NoB);
    v("NameT", NameT);
  }

 private:
  void Confirm();
  void Refuse();

  engine::Ref<Buildable> target_;
};

}  // namespace farm
