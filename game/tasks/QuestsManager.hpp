// QuestsManager: the quest panel of the tasks window, three step rows filled from one
// authored quest (AddQuest). Rows a quest has no step for are hidden, and stay hidden.
#pragma once

#include <cstdint>

#include "engine/assets/AssetRef.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Component.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/tasks/QuestRecords.hpp"

namespace farm {

class QuestsManager : public engine::ComponentOf<QuestsManager> {
 public:
  static constexpr const char* kTypeName = "QuestsManager";

  static inline QuestsManager* instance = nullptr;

  // The quest on show; a quest set in the scene is shown at the first frame.
  engine::AssetRef<QuestMain> currentQuest;
  std::vector<QuestTask> tasks;
  std::int32_t steps = 0;
  engine::RefList<engine::Image> listTasks;
  engine::RefList<engine::Image> listImg;
  engine::RefList<engine::Text> listDescription;
  engine::RefList<engine::Text> listProgress;
  engine::Ref<engine::Text> Name;
  engine::AssetRef<const engine::Sprite> completedSpr;
  engine::AssetRef<const engine::Sprite> uncompletedSpr;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  void AddQuest(QuestMain* quest);

  template <class V>
  void Fields(V& v) {
    v("currentQuest", currentQuest);
    v("steps", steps);
    v("listTasks", listTasks);
    v("listImg", listImg);
    v("listDescription", listDescription);
    v("listProgress", listProgress);
    v("Name", Name);
    v("completedSpr", completedSpr);
    v("uncompletedSpr", uncompletedSpr);
  }
};

}  // namespace farm
