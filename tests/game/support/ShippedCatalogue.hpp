// Test fixture: the game's own catalogue as shipped in resources/, loaded with every type the
// content files may name.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Catalogue.hpp"
#include "engine/assets/CatalogueLoader.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/render/DrawingAssets.hpp"
#include "engine/ui/InterfaceTypes.hpp"
#include "game/core/GameTypes.hpp"

namespace farm {

class ShippedCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ContentTypes types;
    engine::RegisterPhysicsTypes(types);
    engine::RegisterDrawingContent(types);
    engine::RegisterAudioContent(types);
    engine::RegisterInterfaceTypes(types);
    RegisterGameTypes(types);
    const engine::LoadResult loaded = engine::LoadCatalogue(
        std::filesystem::path(FARM_SOURCE_DIR) / "resources" / "manifest.json", types, catalogue);
    ASSERT_TRUE(loaded) << loaded.Description();
  }

  engine::Catalogue catalogue;
};

}  // namespace farm
