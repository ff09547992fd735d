// A control of the tasks window: a click shows its quest on the quest panel.
#pragma once

#include "engine/assets/AssetRef.hpp"
#include "engine/scene/Component.hpp"
#include "game/tasks/QuestRecords.hpp"

namespace farm {

class QuestButton : public engine::ComponentOf<QuestButton> {
 public:
  static constexpr const char* kTypeName = "QuestButton";

  engine::AssetRef<QuestMain> quest;

  void OnFirstFrame() override;
  void Show();

  template <class V>
  void Fields(V& v) {
    v("quest", quest);
  }
};

}  // namespace farm
