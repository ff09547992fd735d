// Fills one shop panel with a buy button per catalogue entry, in list order, laid out in rows
// from the panel's top left; the panel grows to hold them so its scroll view can scroll. It does
// so at the game's first frame, hidden panel or not.
#pragma once

#include "engine/assets/AssetRef.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/scene/Vector.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/shop/BuyButton.hpp"

namespace farm {

// One entry of a panel's list: {"entry": "WheatEntry"}.
struct ShopEntry {
  engine::AssetRef<BuildableObject> entry;

  template <class V>
  void Fields(V& v) {
    v("entry", entry);
  }
};

class BuyButtonsGenerator : public engine::ComponentOf<BuyButtonsGenerator> {
 public:
  static constexpr const char* kTypeName = "BuyButtonsGenerator";

  // The button template copied for each entry.
  engine::Ref<BuyButton> buyButton;
  engine::RecordList<ShopEntry> buildableObjects;
  // Layout of the buttons, in reference pixels: buttons per row, the gap between them and
  // the margin around them. No more than 0 columns: as many as the panel's width holds when
  // the buttons are made (so an upright phone gets fewer per row).
  std::int32_t Columns = 4;
  engine::Vec2 Spacing{16, 16};
  engine::Vec2 Padding{16, 16};

  engine::Transform* tr() const { return tr_.get(); }

  // The buttons, and with them each template's record and produce, are made at the first
  // frame even though the panel is hidden until the player opens it: a saved game rebuilt
  // before the shop is ever shown copies templates that already carry them.
  bool StartsWithScene() const override { return true; }
  void OnCreate() override;
  void OnFirstFrame() override;

  template <class V>
  void Fields(V& v) {
    v("buyButton", buyButton);
    v("buildableObjects", buildableObjects);
    v("Columns", Columns);
    v("Spacing", Spacing);
    v("Padding", Padding);
  }

 private:
  int FittingColumns(float cell_width) const;

  engine::Ref<engine::Transform> tr_;
};

}  // namespace farm
