// Swaps the content of a navigation's scroll view for the panel of the sub-section just
// clicked, ignoring the clicks of the other variant (shop or inventory).
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/ScrollView.hpp"
#include "game/core/EventSubscriptions.hpp"

namespace farm {

class SubSectionButton;

class ContentReplacer : public engine::ComponentOf<ContentReplacer> {
 public:
  static constexpr const char* kTypeName = "ContentReplacer";

  engine::Ref<engine::ScrollView> scrollRect;
  bool Inv = false;

  void ReplaceContent(SubSectionButton* subSectionButton);

  void OnFirstFrame() override;
  void OnDestroyed() override;

  template <class V>
  void Fields(V& v) {
    v("scrollRect", scrollRect);
    v("Inv", Inv);
  }

 private:
  EventSubscriptions events_;
};

}  // namespace farm
