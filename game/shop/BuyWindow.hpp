// The buy window: shows the purchase a buy button asked for (picture, name, price, growing
// time, produce) and lets the player buy it for the plot, into the inventory, or cancel. It
// charges nothing itself: it raises onConfirmBuy and the player stats decide.
#pragma once

#include <cstdint>

#include "engine/render/Sprite.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/ui/Window.hpp"

namespace farm {

class Buildable;

class BuyWindow : public engine::ComponentOf<BuyWindow, Window> {
 public:
  static constexpr const char* kTypeName = "BuyWindow";

  // The single buy window.
  static engine::Ref<BuyWindow> bw;

  engine::Ref<engine::Button> OkB;
  engine::Ref<engine::Button> CloseB;
  engine::Ref<engine::Button> ToInventoryB;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Text> PriceT;
  engine::Ref<engine::Text> NameT;
  engine::Ref<engine::Text> EvoTimeT;
  // The produce per collection; its parent object is the produce row.
  engine::Ref<engine::Text> Profit;
  engine::Ref<engine::Image> Icon;
  engine::Ref<engine::Image> Money;
  engine::Ref<engine::Image> Cristall;
  // Beside the price: the money or the crystal symbol of the produce row, by the currency.
  engine::Ref<engine::Image> PriceIcon;

  // The purchase on show.
  engine::Ref<Buildable> buildableTemp;
  std::int32_t priceTemp = 0;
  bool cryst = false;

  engine::Animator* animator() const override { return anim.get(); }
  void SetAnimator(engine::Animator* value) override {
    anim = engine::Ref<engine::Animator>(value);
  }

  void Show(Buildable* buildable, const engine::Sprite* sprite, std::int32_t price, bool Crystalls);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  template <class V>
  void Fields(V& v) {
    v("OkB", OkB);
    v("CloseB", CloseB);
    v("ToInventoryB", ToInventoryB);
    v("anim", anim);
    v("PriceT", PriceT);
    v("NameT", NameT);
    v("EvoTimeT", EvoTimeT);
    v("Profit", Profit);
    v("Icon", Icon);
    v("Money", Money);
    v("Cristall", Cristall);
    v("PriceIcon", PriceIcon);
  }

 private:
  void BuyForPlot();
  void BuyToInventory();
  void Cancel();
  void ShowProfit(const Buildable& buildable);

  EventSubscriptions events_;
};

}  // namespace farm
