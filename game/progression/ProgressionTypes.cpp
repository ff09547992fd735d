/*
 * Registers the progression components with the engine's content types, one call for each class;
 * their headers are included in full because the template call needs the complete type of each
 * component it names.
 */
#include "game/progression/ProgressionTypes.hpp"

#include "engine/assets/ContentTypes.hpp"
#include "game/progression/DebugExpButton.hpp"
#include "game/progression/LevelUpWindow.hpp"
#include "game/progression/NotificationActivate.hpp"
#include "game/progression/PlayerStats.hpp"
#include "game/progression/RewardFeedback.hpp"
#include "game/progression/UIManager.hpp"

namespace farm {

void RegisterProgressionTypes(engine::ContentTypes& types) {
  types.RegisterComponent<PlayerStats>();
  types.RegisterComponent<UIManager>();
  types.RegisterComponent<NotificationActivate>();
  types.RegisterComponent<DebugExpButton>();
  types.RegisterComponent<RewardFeedback>();
  types.RegisterComponent<LevelUpWindow>();
}

}  // namespace farm
