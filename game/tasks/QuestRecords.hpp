// The authored quests: a quest (QuestMain) with its steps (QuestTask), and the two quest
// condition records (collect plants of a kind, build objects of a kind) with a count and a
// prize. They are read-only at run time: the set operations change nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/assets/AssetRef.hpp"
#include "engine/assets/Record.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "game/farm/Buildable.hpp"
#include "game/farm/Item.hpp"
#include "game/farm/Plant.hpp"

namespace farm {

// One step of a quest, authored inside its quest record.
class QuestTask {
 public:
  const engine::Sprite* GetImg() const { return Img.get(); }
  void SetImg(const engine::Sprite*) {}
  const std::string& GetDescription() const { return Description; }
  void SetDescription(const std::string&) {}
  std::int32_t GetStep() const { return Step; }
  void SetStep(std::int32_t) {}

  template <class V>
  void Fields(V& v) {
    v("Img", Img);
    v("Description", Description);
    v("Step", Step);
  }

  engine::AssetRef<const engine::Sprite> Img;
  std::string Description = "Описание...";
  std::int32_t Step = 1;
};

class QuestMain : public engine::RecordOf<QuestMain> {
 public:
  static constexpr const char* kTypeName = "QuestMain";

  const std::string& GetName() const { return Name; }
  void SetName(const std::string&) {}

  template <class V>
  void Fields(V& v) {
    v("tasks", tasks);
    v("Name", Name);
  }

  engine::RecordList<QuestTask> tasks;
  std::string Name = "Название";
};

class Quest : public engine::Record {
 public:
  enum class Type : std::int32_t { Collect = 0, Build = 1 };

  Type type = Type::Collect;
  bool End = false;

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("End", End);
  }
};

class CollectPlantQuest : public engine::RecordOf<CollectPlantQuest, Quest> {
 public:
  static constexpr const char* kTypeName = "CollectPlantQuest";

  engine::Ref<Plant> CollectionPlant;
  std::int32_t Count = 0;
  engine::AssetRef<Item> Prize;

  template <class V>
  void Fields(V& v) {
    Quest::Fields(v);
    v("CollectionPlant", CollectionPlant);
    v("Count", Count);
    v("Prize", Prize);
  }
};

class BuildQuest : public engine::RecordOf<BuildQuest, Quest> {
 public:
  static constexpr const char* kTypeName = "BuildQuest";

  engine::Ref<Buildable> BuildingObject;
  std::int32_t Count = 0;
  engine::AssetRef<Item> Prize;

  template <class V>
  void Fields(V& v) {
    Quest::Fields(v);
    v("BuildingObject", BuildingObject);
    v("Count", Count);
    v("Prize", Prize);
  }
};

}  // namespace farm

template <>
struct engine::EnumNames<farm::Quest::Type> {
  static constexpr engine::EnumName kNames[] = {{"Collect", 0}, {"Build", 1}};
  static std::span<const engine::EnumName> names() { return kNames; }
};
