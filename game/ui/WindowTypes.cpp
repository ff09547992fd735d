/*
 * Makes seven of the interface's component types known to the engine in a single call, by handing
 * each type to the ContentTypes registry; a scene can name such a component only after this has
 * run.
 */
#include "game/ui/WindowTypes.hpp"

#include "engine/assets/ContentTypes.hpp"
#include "game/ui/CommonAnimator.hpp"
#include "game/ui/CommonLerp.hpp"
#include "game/ui/DownButtonsPanel.hpp"
#include "game/ui/FirstStartGuide.hpp"
#include "game/ui/GameSounds.hpp"
#include "game/ui/SettingsWindow.hpp"

namespace farm {

void RegisterWindowTypes(engine::ContentTypes& types) {
  types.RegisterComponent<CommonAnimator>();
  types.RegisterComponent<CommonLerp>();
  types.RegisterComponent<DownButtonsPanel>();
  types.RegisterComponent<FirstStartGuide>();
  types.RegisterComponent<GameSounds>();
  types.RegisterComponent<SettingsWindow>();
}

}  // namespace farm
