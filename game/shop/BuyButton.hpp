// Base of the shop's buy buttons: holds one catalogue entry's purchase (template, price,
// currency, minimum level), shows it, locks itself below the entry's level and, when clicked,
// asks the buy window to show the purchase (onBuy).
#pragma once

#include <cstdint>

#include "engine/render/Sprite.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace farm {

class Buildable;
class BuildableObject;
class Item;

class BuyButton : public engine::Component {
 public:
  // The purchase and the widgets that show it; each kind of button maps them onto its own
  // fields.
  virtual Buildable* objectTemplate() const = 0;
  virtual void set_objectTemplate(Buildable* value) = 0;
  virtual std::int32_t price() const = 0;
  virtual void set_price(std::int32_t value) = 0;
  virtual engine::Text* priceText() const = 0;
  virtual void set_priceText(engine::Text* value) = 0;
  virtual engine::Text* nameText() const = 0;
  virtual void set_nameText(engine::Text* value) = 0;
  virtual engine::Text* minLvlText() const = 0;
  virtual void set_minLvlText(engine::Text* value) = 0;
  virtual engine::Image* priceTextBG() const = 0;
  virtual void set_priceTextBG(engine::Image* value) = 0;
  virtual engine::Image* Prewiew() const = 0;
  virtual void set_Prewiew(engine::Image* value) = 0;
  virtual engine::SceneObject* lockerImage() const = 0;
  virtual void set_lockerImage(engine::SceneObject* value) = 0;
  virtual bool crystalPrice() const = 0;
  virtual void set_crystalPrice(bool value) = 0;
  virtual std::int32_t MinLevel() const = 0;
  virtual void set_MinLevel(std::int32_t value) = 0;

  // Its own button, taken by Initalize.
  engine::Ref<engine::Button> button;

  // Takes the button, wires it to Buy and fills the texts and the price colours.
  void Initalize();
  // Asks for the purchase: onBuy with the template, the preview, the price and the currency.
  void Buy();
  // Takes one entry's purchase. The entry's produce is written into the shared template, so
  // every object placed from it carries it.
  void SetData(std::int32_t Price, bool CrystalPrice, std::int32_t Profit, Item* ItemProfit,
               bool crystallProfit, Buildable* buildable, std::int32_t minLevel,
               const BuildableObject* bo, const engine::Sprite* prew);
  // Locked (not clickable, lock shown) below MinLevel; a player of MinLevel may buy.
  void CheckLevel(std::int32_t lvl);

 protected:
  BuyButton() = default;
  BuyButton(const BuyButton&) = default;
};

}  // namespace farm
