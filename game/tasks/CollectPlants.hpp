// CollectPlants: a collect task. It draws a plant kind, a count and a prize 0.7 s after its
// first frame, counts the collected crops of that kind, and once enough are collected its row
// offers the end control (the row's fifth child, a button), which pays the prize into the
// inventory through the bus and removes the row.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/AssetRef.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/farm/Item.hpp"
#include "game/farm/Plant.hpp"
#include "game/tasks/FarmTask.hpp"

namespace farm {

class CollectPlants : public engine::ComponentOf<CollectPlants, FarmTask> {
 public:
  static constexpr const char* kTypeName = "CollectPlants";
  // The kind written into the save element.
  static constexpr const char* kElementName = "CollectPlant";

  // The kind to collect: the Plant of a catalogue template.
  engine::Ref<Plant> CollectPlant;
  std::int32_t Count = 0;
  std::int32_t Collected = 0;

  bool End() const override { return end_; }
  void set_End(bool value) override { end_ = value; }
  engine::Text* NameT() const override { return name_t_.get(); }
  void set_NameT(engine::Text* value) override { name_t_ = value; }
  engine::Text* DescriptionT() const override { return description_t_.get(); }
  void set_DescriptionT(engine::Text* value) override { description_t_ = value; }
  engine::Text* ProgressT() const override { return progress_t_.get(); }
  void set_ProgressT(engine::Text* value) override { progress_t_ = value; }
  engine::Image* Icon() const override { return icon_.get(); }
  void set_Icon(engine::Image* value) override { icon_ = value; }
  engine::Image* PrizeIcon() const override { return prize_icon_.get(); }
  void set_PrizeIcon(engine::Image* value) override { prize_icon_ = value; }
  Item* Prize() const override { return prize_.get(); }
  void set_Prize(Item* value) override { prize_ = value; }
  bool Loaded() const override { return loaded_; }
  void set_Loaded(bool value) override { loaded_ = value; }

  pugi::xml_node GetElement(pugi::xml_node parent) const override;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  // Fills the row (drawing the task first unless it was restored) and starts counting.
  void Initalize();
  void OnCollectedPlant(Buildable* buildable);
  // Pays the prize (if any) and removes the task; a second call does nothing.
  void OnEnd();
  // The prize a restored task promised (none: it had none); without this call a restored task
  // draws a prize of its own.
  void KeepPrize(Item* prize);
  // `ObjName` is the asset name of a plant template; enables the component.
  void SetData(const std::string& ObjName, std::int32_t count, std::int32_t Coll);
  // The button that ends the task, shown once Collected reaches Count.
  engine::Button* EndButton() const { return end_b_.get(); }
  bool Initialized() const { return initialized_; }
  // Shows the current content on the row (texts, pictures, end control).
  void ShowContent();

  template <class V>
  void Fields(V& v) {
    v("CollectPlant", CollectPlant);
    v("Count", Count);
    v("Collected", Collected);
    v("End", end_);
    v("Loaded", loaded_);
    v("Prize", prize_);
  }

 private:
  void ShowProgress();
  bool IsOfKind(const Buildable& collected) const;

  bool end_ = false;
  engine::Ref<engine::Text> name_t_;
  engine::Ref<engine::Text> description_t_;
  engine::Ref<engine::Text> progress_t_;
  engine::Ref<engine::Image> icon_;
  engine::Ref<engine::Image> prize_icon_;
  engine::AssetRef<Item> prize_;
  bool loaded_ = false;
  bool prize_kept_ = false;
  engine::Ref<engine::Button> end_b_;
  bool initialized_ = false;
  EventSubscriptions events_;
};

}  // namespace farm
