/*
 * Fills a shop card, locks it by level and announces its purchase. SetData must come before
 * Initalize, which draws the stored price, level and template, and Initalize before CheckLevel,
 * which needs the button it finds.
 */
#include "game/shop/BuyButton.hpp"

#include <string>

#include "game/core/EventsManager.hpp"
#include "game/core/PublicVariables.hpp"
#include "game/farm/Buildable.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/progression/Notification.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

namespace {

const engine::Color kCrystalPriceColor{0, 1, 1, 1};
const engine::Color kMoneyPriceColor{1, 0.92f, 0.016f, 1};
const engine::Color kLockedNoticeColor{1.0f, 0.85f, 0.3f, 1.0f};

// Replaces one occurrence only, and returns the text unchanged when there is none.
std::string ReplaceFirst(std::string text, const std::string& what, const std::string& with) {
  const std::size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

}  // namespace

void BuyButton::SetData(std::int32_t Price, bool CrystalPrice, std::int32_t Profit,
                        Item* ItemProfit, bool crystallProfit, Buildable* buildable,
                        std::int32_t minLevel, const BuildableObject* bo,
                        const engine::Sprite* prew) {
  set_price(Price);
  set_crystalPrice(CrystalPrice);
  set_objectTemplate(buildable);
  // The profit terms go onto the buildable that was passed in, not a copy, so whoever else holds
  // it sees them too.
  if (buildable != nullptr) {
    buildable->set_Profit(Profit);
    buildable->set_CrystallProfit(crystallProfit);
    buildable->set_ItemProfit(ItemProfit);
    buildable->buildableObject = bo;
  }
  set_MinLevel(minLevel);
  if (engine::Image* preview = Prewiew()) preview->SetSprite(prew);
}

void BuyButton::Initalize() {
  button = engine::Ref<engine::Button>(object().GetComponent<engine::Button>());
  WireClick(button.get(), *this, &BuyButton::Buy);
  // A locked card is greyed; pressed, it says from which level it can be bought.
  if (engine::Button* own = button.get()) {
    // The callback holds a reference instead of `this`, so a press after the card is gone does
    // nothing. The level is read at the press, not when the callback is added.
    own->AddRefusedClick([self = engine::Ref<BuyButton>(this)] {
      if (const BuyButton* card = self.get()) {
        Notification::AddNotification("Доступно с " + std::to_string(card->MinLevel()) + " уровня",
                                      kLockedNoticeColor);
      }
    });
  }
  if (engine::Text* text = priceText()) text->text = std::to_string(price());
  if (engine::Text* text = minLvlText()) {
    text->text = ReplaceFirst("Доступно с \n {0} уровня", "{0}", std::to_string(MinLevel()));
  }
  // The record's name comes first, then the template's object name; without a template the text
  // stays as it was.
  if (engine::Text* text = nameText()) {
    const Buildable* t = objectTemplate();
    const BuildableObject* record = t != nullptr ? t->buildableObject.get() : nullptr;
    if (record != nullptr && !record->Name.empty()) {
      text->text = record->Name;
    } else if (t != nullptr) {
      text->text = t->objectName();
    }
  }
  const PublicVariables* shared = PublicVariables::instance.get();
  const bool crystals = crystalPrice();
  if (engine::Text* text = priceText())
    text->color = crystals ? kCrystalPriceColor : kMoneyPriceColor;
  if (engine::Image* bg = priceTextBG(); bg != nullptr && shared != nullptr) {
    bg->SetSprite(crystals ? shared->CrystalBG.get() : shared->MoneyBG.get());
  }
}

// The minimum level itself is enough: with a minimum of 5, level 4 is locked and level 5 is open.
void BuyButton::CheckLevel(std::int32_t lvl) {
  const bool locked = lvl < MinLevel();
  if (engine::Button* own = button.get()) own->interactable = !locked;
  if (engine::SceneObject* lock = lockerImage()) lock->SetActive(locked);
}

// Only announces the purchase with the card's terms; no money is taken and nothing is placed here.
// A card without a preview image sends a null picture.
void BuyButton::Buy() {
  const engine::Image* preview = Prewiew();
  EventsManager::OnBuy(objectTemplate(), preview != nullptr ? preview->sprite() : nullptr, price(),
                       crystalPrice());
}

}  // namespace farm
