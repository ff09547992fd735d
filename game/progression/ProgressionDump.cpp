/*
 * Registers four sections of the state dump: the player's numbers, the HUD overlays, the level-up
 * window and the reward flights. The callbacks capture nothing and look their source up each time
 * they run, so they report whatever exists at that moment. A section whose source is missing is
 * null, which sets it apart from one whose values are all zero.
 */
#include "game/progression/ProgressionDump.hpp"

#include "engine/input/StateDump.hpp"
#include "engine/scene/Scene.hpp"
#include "game/progression/LevelUpWindow.hpp"
#include "game/progression/PlayerStats.hpp"
#include "game/progression/RewardFeedback.hpp"
#include "game/progression/UIManager.hpp"

namespace farm {

void AddProgressionDump(engine::StateDump& dump) {
  // The return type is spelled out because the body returns both nullptr and a braced list, from
  // which none could be deduced.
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
      // An empty handle reads as false, the same as a hidden overlay.
      return overlay && overlay->activeInHierarchy();
    };
    nlohmann::json out = {{"notConnected", shown(hud->NCW)},
                          {"error", shown(hud->ErrorG)},
                          {"otherGame", shown(hud->OtherGameW)}};
    if (const engine::FadeGroup* screen = hud->LoadScreen.get()) {
      // An inactive screen reports 0 whatever opacity it still holds; null below means there is no
      // screen at all.
      out["loading"] = screen->object().activeInHierarchy() ? screen->opacity : 0.0f;
      out["loadingCatchesInput"] = screen->catchesInput;
    } else {
      out["loading"] = nullptr;
    }
    return out;
  });
  // The window of the last level-up.
  dump.AddSection("levelUp", [](const engine::Scene& s) -> nlohmann::json {
    const auto& found = s.ComponentsOfType<LevelUpWindow>();
    if (found.empty()) return nullptr;
    const LevelUpWindow& window = *found.front();
    // Until a level-up has been shown, the level and both amounts are 0 and the list of names is
    // empty.
    return {{"open", window.Opened()},
            {"level", window.shown().level},
            {"money", window.shown().money},
            {"crystals", window.shown().crystals},
            {"unlocked", window.unlockedNames()}};
  });
  // The rewards on their way to the HUD and the last ones that landed, oldest first.
  dump.AddSection("feedback", [](const engine::Scene& s) -> nlohmann::json {
    const auto& found = s.ComponentsOfType<RewardFeedback>();
    if (found.empty()) return nullptr;
    const RewardFeedback& feedback = *found.front();
    const auto entry = [](const RewardFlight& f) {
      return nlohmann::json{{"kind", KindName(f.kind)}, {"amount", f.amount}};
    };
    // Made an array explicitly: a default json value is null, and an empty queue should read as an
    // empty list.
    nlohmann::json flying = nlohmann::json::array();
    for (const auto& f : feedback.queue().inAir()) flying.push_back(entry(f.flight));
    nlohmann::json waiting = nlohmann::json::array();
    for (const auto& f : feedback.queue().waiting()) waiting.push_back(entry(f));
    nlohmann::json landed = nlohmann::json::array();
    for (const auto& f : feedback.landed()) landed.push_back(entry(f));
    return {{"flying", flying},
            {"waiting", waiting},
            {"landed", landed},
            {"active", feedback.enabled()}};
  });
}

}  // namespace farm
