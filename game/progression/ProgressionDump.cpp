#include "game/progression/ProgressionDump.hpp"

#include "engine/input/StateDump.hpp"
#include "game/progression/PlayerStats.hpp"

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
}

}  // namespace farm
