// Shows a hint ("Здесь пока пусто") over a scroll view while the content it shows has no
// element, whichever content the window's navigation has put there.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/ScrollView.hpp"

namespace farm {

class EmptyContentHint : public engine::ComponentOf<EmptyContentHint> {
 public:
  static constexpr const char* kTypeName = "EmptyContentHint";

  engine::Ref<engine::ScrollView> scroll;
  engine::Ref<engine::SceneObject> hint;

  void OnFrame() override;

  template <class V>
  void Fields(V& v) {
    v("scroll", scroll);
    v("hint", hint);
  }
};

}  // namespace farm
