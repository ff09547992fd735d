/*
 * Copies one button template per catalogue entry under this object and places the copies in a
 * grid. The first frame settles the column count, then makes, positions and fills each button, and
 * last stretches the panel to the rows made. OnCreate has to run first, since it stores the
 * transform that becomes the copies' parent.
 */
#include "game/shop/BuyButtonsGenerator.hpp"

#include <algorithm>

#include "engine/scene/Scene.hpp"
#include "engine/ui/RectTransform.hpp"

namespace farm {

void BuyButtonsGenerator::OnCreate() {
  tr_ = engine::Ref<engine::Transform>(&transform());
}

int BuyButtonsGenerator::FittingColumns(float cell_width) const {
  const auto* own = object().GetComponent<engine::RectTransform>();
  if (own == nullptr || cell_width + Spacing.x <= 0) return 1;
  // A row of n buttons has n - 1 gaps, so one gap is added to the room before dividing. Width 500,
  // padding 16, spacing 16 and cells of 100 give (500 - 32 + 16) / 116 = 4.17, so 4 columns. The
  // result is at least 1 because the caller divides by it.
  const float room = own->sizeDelta.x - 2 * Padding.x + Spacing.x;
  return std::max(1, static_cast<int>(room / (cell_width + Spacing.x)));
}

void BuyButtonsGenerator::OnFirstFrame() {
  const BuyButton* model = buyButton.get();
  engine::Transform* parent = tr_.get();
  if (buildableObjects.size() == 0 || model == nullptr || parent == nullptr) return;
  const auto* model_rect = model->object().GetComponent<engine::RectTransform>();
  const engine::Vec2 cell = model_rect != nullptr ? model_rect->sizeDelta : engine::Vec2{};
  const int columns = Columns > 0 ? Columns : FittingColumns(cell.x);

  int index = 0;
  for (const ShopEntry& item : buildableObjects) {
    const BuildableObject* bo = item.entry.get();
    // An empty entry is skipped without advancing index, so it leaves no hole in the grid.
    if (bo == nullptr) continue;
    engine::SceneObject& made = scene().Copy(model->object(), &parent->object());
    // Named after its entry, so a dump or a script can tell the buttons apart.
    made.SetName("Buy" + bo->name());
    if (auto* rect = made.GetComponent<engine::RectTransform>()) {
      // Rows from the top left, whatever anchors the template has.
      rect->anchorMin = {0, 0};
      rect->anchorMax = {0, 0};
      rect->pivot = {0, 0};
      const int column = index % columns;
      const int row = index / columns;
      rect->SetAnchoredPosition(
          {Padding.x + column * (cell.x + Spacing.x), Padding.y + row * (cell.y + Spacing.y)});
    }
    if (auto* button = made.GetComponent<BuyButton>()) {
      button->SetData(bo->Price, bo->crystalPrice, bo->Profit, bo->ItemProfit.get(),
                      bo->CrystalProfit, bo->objectTemplate.get(), bo->MinLevel, bo,
                      bo->Preview.get());
    }
    ++index;
  }
  if (auto* own = object().GetComponent<engine::RectTransform>(); own != nullptr && index > 0) {
    // Rounded up: 9 buttons in 4 columns give (9 + 3) / 4 = 3 rows. The height below only grows; a
    // panel already taller keeps its size.
    const int rows = (index + columns - 1) / columns;
    own->sizeDelta.y =
        std::max(own->sizeDelta.y, 2 * Padding.y + rows * cell.y + (rows - 1) * Spacing.y);
  }
}

}  // namespace farm
