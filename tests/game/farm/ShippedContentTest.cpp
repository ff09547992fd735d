// The game's own catalogue as shipped in resources/: every shop entry sells a template the farm
// code can place (one placeable kind, a collider, the renderers its kind needs), and a
// building's template shows the shop the picture its renderer is drawn with.
#include <gtest/gtest.h>

#include "engine/physics/Collider.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/farm/Building.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"
#include "tests/game/support/ShippedCatalogue.hpp"

namespace farm {
namespace {

class ShippedContentTest : public ShippedCatalogueTest {};

TEST_F(ShippedContentTest, EveryShopEntrySellsATemplateTheFarmCanPlace) {
  const std::vector<BuildableObject*> entries = catalogue.All<BuildableObject>();
  ASSERT_FALSE(entries.empty());
  for (const BuildableObject* entry : entries) {
    SCOPED_TRACE(entry->name());
    ASSERT_NE(entry->objectTemplate.get(), nullptr);
    const Buildable& sold = *entry->objectTemplate;
    const engine::SceneObject& root = sold.object();
    EXPECT_EQ(root.GetComponents<Buildable>().size(), 1u);
    EXPECT_NE(root.GetComponent<engine::Collider>(), nullptr);

    switch (sold.type()) {
      case Buildable::Type::Plant: {
        const auto& crop = static_cast<const Plant&>(sold);
        for (const auto* stage :
             {crop.SeedsSR.get(), crop.SproutSR.get(), crop.MatureSR.get(), crop.DrySR.get()}) {
          ASSERT_NE(stage, nullptr);
          EXPECT_NE(stage->sprite(), nullptr);
        }
        break;
      }
      case Buildable::Type::Building: {
        const auto* renderer = root.GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        // The shop reads the picture from the template, which runs no creation hook.
        EXPECT_EQ(static_cast<const Building&>(sold).BuildingSprite.get(), renderer->sprite());
        break;
      }
      case Buildable::Type::PlantBase:
        EXPECT_NE(root.GetComponent<engine::SpriteRenderer>(), nullptr);
        EXPECT_NE(static_cast<const PlantBase&>(sold).BuildingSprite.get(), nullptr);
        break;
      case Buildable::Type::Animal:
        EXPECT_NE(root.GetComponent<engine::SpriteRenderer>(), nullptr);
        EXPECT_TRUE(engine::ApproximatelyEqual(root.transform().localScale(), {1, 1, 1}));
        break;
      case Buildable::Type::Decoration:
        break;
    }
  }
}

}  // namespace
}  // namespace farm
