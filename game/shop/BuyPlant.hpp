// The shop's buy button: the purchase's widgets are scene-set fields of the button template;
// the lock is checked each time the shop opens and at every level-up.
#pragma once

#include <cstdint>

#include "engine/scene/Ref.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/shop/BuyButton.hpp"

namespace farm {

// Implements BuyButton's accessors over its own members. The template has to be set before the
// first frame, which takes the plot picture from it; setting it later does not change the picture.
class BuyPlant : public engine::ComponentOf<BuyPlant, BuyButton> {
 public:
  static constexpr const char* kTypeName = "BuyPlant";

  engine::Ref<engine::Text> PriceText;
  engine::Ref<engine::Text> NameText;
  engine::Ref<engine::Text> MinLvlT;
  engine::Ref<engine::Image> PriceTextBG;
  // Handed out as Prewiew. At the first frame the plot picture of a building or bed replaces the
  // sprite it had; other kinds keep theirs.
  engine::Ref<engine::Image> ObjectImage;
  engine::Ref<engine::SceneObject> LockerImage;
  // Set in the scene and read by nothing: the price comes from the catalogue entry.
  bool CrystalPrice = false;
  std::int32_t Price = 0;

  Buildable* objectTemplate() const override { return object_template_.get(); }
  // Stores the reference only and refreshes no widget.
  void set_objectTemplate(Buildable* value) override;
  // Reads price_, not the scene field Price, so the two may hold different numbers.
  std::int32_t price() const override { return price_; }
  void set_price(std::int32_t value) override { price_ = value; }
  engine::Text* priceText() const override { return PriceText.get(); }
  void set_priceText(engine::Text* value) override { PriceText = engine::Ref<engine::Text>(value); }
  engine::Text* nameText() const override { return NameText.get(); }
  void set_nameText(engine::Text* value) override { NameText = engine::Ref<engine::Text>(value); }
  engine::Text* minLvlText() const override { return MinLvlT.get(); }
  void set_minLvlText(engine::Text* value) override { MinLvlT = engine::Ref<engine::Text>(value); }
  engine::Image* priceTextBG() const override { return PriceTextBG.get(); }
  void set_priceTextBG(engine::Image* value) override {
    PriceTextBG = engine::Ref<engine::Image>(value);
  }
  engine::Image* Prewiew() const override { return ObjectImage.get(); }
  void set_Prewiew(engine::Image* value) override {
    ObjectImage = engine::Ref<engine::Image>(value);
  }
  engine::SceneObject* lockerImage() const override { return LockerImage.get(); }
  void set_lockerImage(engine::SceneObject* value) override {
    LockerImage = engine::Ref<engine::SceneObject>(value);
  }
  bool crystalPrice() const override { return crystal_price_; }
  void set_crystalPrice(bool value) override { crystal_price_ = value; }
  std::int32_t MinLevel() const override { return min_level_; }
  void set_MinLevel(std::int32_t value) override { min_level_ = value; }

  void OnFirstFrame() override;
  void OnDestroyed() override;

  // The purchase itself (template, price, currency, minimum level) is not listed, because it is
  // set in code through the setters and not by the scene.
  template <class V>
  void Fields(V& v) {
    v("PriceText", PriceText);
    v("NameText", NameText);
    v("MinLvlT", MinLvlT);
    v("PriceTextBG", PriceTextBG);
    v("ObjectImage", ObjectImage);
    v("LockerImage", LockerImage);
    v("CrystalPrice", CrystalPrice);
    v("Price", Price);
  }

 private:
  // Checks against the level held by PlayerStats; while PlayerStats::ps is unset it leaves the
  // lock as it was.
  void CheckCurrentLevel();
  // Uses the level carried by the event, so it does not matter whether PlayerStats was updated
  // before the event was raised.
  void CheckNewLevel(std::int32_t lvl) { CheckLevel(lvl); }

  engine::Ref<Buildable> object_template_;
  std::int32_t price_ = 0;
  bool crystal_price_ = false;
  // The lowest level that may buy: with 3, level 2 is locked and level 3 is not.
  std::int32_t min_level_ = 0;
  // Filled at the first frame and cleared in OnDestroyed, so that no event calls a destroyed
  // button.
  EventSubscriptions events_;
};

}  // namespace farm
