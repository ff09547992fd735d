#include "game/progression/ProgressionDump.hpp"

#include "engine/input/StateDump.hpp"
#include "game/progression/PlayerStats.hpp"
#include "game/progression/UIManager.hpp"

namespace farm {

void AddProgressionDump(engine::StateDump& dump) {
  dump.AddSection("player", [](const engine::Scene&) -> nlohmann::json {
    const PlayerStats* stats = PlayerStats::ps;
    if (stats == nullptr) return nullptr;
    return {{"Level", stats->Level},
            {"Exp", stats->Exp},
            {"Money", stats->Money},
            {"Crystals", stats->Crystals}};
  });
  dump.AddSection("hud", [](const engine::Scene&) -> nlohmann::json {
    const UIManager* hud = UIManager::ui.get();
    if (hud == nullptr) return nullptr;
    const auto shown = [](const engine::Ref<engine::SceneObject>& overlay) {
      return overlay && overlay->activeInHierarchy();
    };
    nlohmann::json out = {{"notConnected", shown(hud->NCW)},
                          {"error", shown(hud->ErrorG)},
                          {"otherGame", shown(hud->OtherGameW)}};
    if (const engine::FadeGroup* screen = hud->LoadScreen.get()) {
      out["loading"] = screen->object().activeInHierarchy() ? screen->opacity : 0.0f;
      out["loadingCatchesInput"] = screen->catchesInput;
    } else {
      out["loading"] = nullptr;
    }
    return out;
  });
}

}  // namespace farm
