// Scene files can name the placement, camera and window components.
#include <gtest/gtest.h>

#include "engine/assets/ContentTypes.hpp"
#include "game/placement/PlacementTypes.hpp"
#include "game/ui/WindowTypes.hpp"

namespace farm {
namespace {

TEST(PlacementTypes, SceneFilesCanNameEveryComponent) {
  engine::ContentTypes types;
  RegisterPlacementTypes(types);
  RegisterWindowTypes(types);
  for (const char* name : {"PlayerControllerPC", "BuildingManager", "CommonAnimator", "CommonLerp",
                           "DownButtonsPanel"}) {
    const auto made = types.MakeComponent(name);
    ASSERT_NE(made, nullptr) << name;
    EXPECT_EQ(made->TypeName(), name);
  }
}

}  // namespace
}  // namespace farm
