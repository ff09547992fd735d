/*
 * Shows the purchase announced by onBuy and, on a click, passes it on through OnConfirmBuy. Show
 * stores the template, price and currency before it fills the widgets; the two buy handlers later
 * send those stored values and close the window, while Cancel closes it and sends nothing. The
 * window is reachable through bw from its creation, but reacts to purchases only from its first
 * frame.
 */
#include "game/shop/BuyWindow.hpp"

#include <string>

#include "engine/scene/SceneObject.hpp"
#include "engine/time/DurationText.hpp"
#include "engine/time/TimeSpan.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Buildable.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/farm/Plant.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

engine::Ref<BuyWindow> BuyWindow::bw;

namespace {

// The template's own name; kinds whose templates carry none (animals, decorations) go by their
// catalogue entry's name.
std::string NameOf(const Buildable& buildable) {
  if (!buildable.objectName().empty()) return buildable.objectName();
  const BuildableObject* record = buildable.buildableObject.get();
  return record != nullptr ? record->Name : std::string();
}

}  // namespace

void BuyWindow::OnCreate() {
  bw = engine::Ref<BuyWindow>(this);
}

void BuyWindow::OnDestroyed() {
  events_.Clear();
  // Cleared only if it still points here, so that destroying an older window does not unset a
  // newer one.
  if (bw.get() == this) bw = nullptr;
}

void BuyWindow::OnFirstFrame() {
  WireClick(OkB.get(), *this, &BuyWindow::BuyForPlot);
  WireClick(CloseB.get(), *this, &BuyWindow::Cancel);
  WireClick(ToInventoryB.get(), *this, &BuyWindow::BuyToInventory);
  events_.Add(EventsManager::onBuy, this, &BuyWindow::Show);
}

void BuyWindow::Show(Buildable* buildable, const engine::Sprite* sprite, std::int32_t price,
                     bool Crystalls) {
  Window::Open();
  buildableTemp = engine::Ref<Buildable>(buildable);
  priceTemp = price;
  cryst = Crystalls;
  if (Icon) Icon->SetSprite(sprite);
  if (PriceT) PriceT->text = std::to_string(price);
  if (PriceIcon) {
    // Only the sprite is read from the produce row's symbol, so this works even if ShowProfit has
    // made that symbol inactive.
    const engine::Image* symbol = Crystalls ? Cristall.get() : Money.get();
    if (symbol != nullptr) PriceIcon->SetSprite(symbol->sprite());
  }
  // Without a template only the icon and price are updated; name, time and produce keep what they
  // showed before.
  if (buildable == nullptr) return;
  if (NameT) NameT->text = NameOf(*buildable);
  if (EvoTimeT) {
    // Only crops grow; every other kind shows the bed's dash rather than the last crop's time.
    const auto* plant = dynamic_cast<const Plant*>(buildable);
    EvoTimeT->text =
        plant != nullptr
            ? engine::FormatDuration(engine::TimeSpan::FromSeconds(plant->GrowthTimeSec)) +
                  " секунд"
            : "-";
  }
  ShowProfit(*buildable);
}

void BuyWindow::ShowProfit(const Buildable& buildable) {
  engine::Text* amount = Profit.get();
  if (amount == nullptr) return;
  engine::SceneObject* row = amount->object().parent();
  // The amount text is not cleared here: hiding the row is what takes the old number out of view,
  // and the next purchase with produce shows the row again.
  if (buildable.Profit() == 0) {
    if (row != nullptr) row->SetActive(false);
    return;
  }
  if (row != nullptr) row->SetActive(true);
  amount->text = std::to_string(buildable.Profit());
  const bool crystals = buildable.CrystallProfit();
  // The two symbols get opposite states, so the row shows the currency of the produce, which may
  // differ from the currency of the price.
  if (Cristall) Cristall->object().SetActive(crystals);
  if (Money) Money->object().SetActive(!crystals);
}

void BuyWindow::BuyForPlot() {
  // Both flags are false for the plot, and BuyToInventory sends true for both.
  EventsManager::OnConfirmBuy(false, buildableTemp.get(), priceTemp, cryst, false);
  Close();
}

void BuyWindow::BuyToInventory() {
  EventsManager::OnConfirmBuy(true, buildableTemp.get(), priceTemp, cryst, true);
  Close();
}

void BuyWindow::Cancel() {
  Close();
}

}  // namespace farm
