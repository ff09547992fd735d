// What the player's progression adds to the state dump of a scripted run: the "player"
// section with level, experience, money and crystals, the "hud" section with the loading
// screen's opacity ("loading") and whether the "notConnected" and "error" overlays show, the
// "levelUp" window, and the rewards on their way to the HUD ("feedback").
#pragma once

namespace engine {
class StateDump;
}

namespace farm {

void AddProgressionDump(engine::StateDump& dump);

}  // namespace farm
