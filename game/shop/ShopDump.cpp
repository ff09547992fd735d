/*
 * Adds a "shop" section to the state dump: the open section and sub-section, the buttons of that
 * sub-section, and the state of the buy and no-money windows. The callback reads the scene each
 * time it runs, finding the tabs by a walk over its objects and the buttons through the panel of
 * the sub-section found.
 */
#include "game/shop/ShopDump.hpp"

#include "engine/input/StateDump.hpp"
#include "engine/scene/Scene.hpp"
#include "game/shop/BuyButton.hpp"
#include "game/shop/BuyWindow.hpp"
#include "game/shop/NoMoneyWindow.hpp"
#include "game/shop/SectionButton.hpp"
#include "game/shop/ShopWindow.hpp"
#include "game/shop/SubSectionButton.hpp"

namespace farm {

namespace {

// Gives null when the widget is not set, which keeps that case apart from an empty text.
nlohmann::json TextOf(const engine::Ref<engine::Text>& text) {
  return text ? nlohmann::json(text->text) : nlohmann::json(nullptr);
}

nlohmann::json ButtonsOf(const SubSectionButton& shown) {
  nlohmann::json buttons = nlohmann::json::array();
  const engine::RectTransform* panel = shown.rect();
  if (panel == nullptr) return buttons;
  // Looks at the panel's direct children, in their order, and leaves out those that carry no
  // BuyButton.
  for (const auto& child : panel->object().children()) {
    const BuyButton* b = child->GetComponent<BuyButton>();
    if (b == nullptr) continue;
    const engine::SceneObject* lock = b->lockerImage();
    const engine::Text* name = b->nameText();
    // The name is read from the widget, while price, currency and level come from the button's own
    // values. A button without a lock object counts as unlocked, and one without its Button as not
    // interactable.
    buttons.push_back({{"path", child->Path()},
                       {"name", name != nullptr ? name->text : std::string()},
                       {"price", b->price()},
                       {"crystalPrice", b->crystalPrice()},
                       {"MinLevel", b->MinLevel()},
                       {"locked", lock != nullptr && lock->activeSelf()},
                       {"interactable", b->button && b->button->interactable}});
  }
  return buttons;
}

}  // namespace

void AddShopDump(engine::StateDump& dump) {
  dump.AddSection("shop", [](const engine::Scene& scene) -> nlohmann::json {
    const ShopWindow* shop = ShopWindow::instance.get();
    // Without a shop window the whole section is null, not an object with empty fields.
    if (shop == nullptr) return nullptr;
    nlohmann::json out = {{"open", shop->Opened()},
                          {"openButtonInteractable", shop->OpenB && shop->OpenB->interactable},
                          {"placementRunning", shop->placementRunning()},
                          {"section", nullptr},
                          {"subSection", nullptr},
                          {"buttons", nlohmann::json::array()}};
    // If several tabs qualify, the last one in the walk is reported; if none does, the nulls and
    // the empty list set above remain.
    for (const engine::SceneObject* object : scene.AllObjects()) {
      if (const auto* section = object->GetComponent<SectionButton>();
          section != nullptr && section->Created() && !section->Inv && !section->Closed) {
        out["section"] = object->name();
      }
      if (const auto* sub = object->GetComponent<SubSectionButton>();
          sub != nullptr && sub->Created() && !sub->Inv && !sub->Hided) {
        out["subSection"] = object->name();
        // Replaces the list instead of adding to it, so the buttons belong to the same tab as
        // subSection.
        out["buttons"] = ButtonsOf(*sub);
      }
    }
    if (const BuyWindow* buy = BuyWindow::bw.get()) {
      // The buy window leaves its last produce number in the text when it hides the row, so
      // "profit" counts only while "profitShown" is true.
      const engine::SceneObject* row = buy->Profit ? buy->Profit->object().parent() : nullptr;
      out["buyWindow"] = {{"open", buy->Opened()},
                          {"name", TextOf(buy->NameT)},
                          {"price", TextOf(buy->PriceT)},
                          {"time", TextOf(buy->EvoTimeT)},
                          {"profitShown", row != nullptr && row->activeSelf()},
                          {"profit", TextOf(buy->Profit)}};
    }
    // The key is left out when no such window is found, as "buyWindow" is above.
    if (const auto* no_money = scene.FindComponent<NoMoneyWindow>()) {
      out["noMoneyWindow"] = {{"open", no_money->Opened()}};
    }
    return out;
  });
}

}  // namespace farm
