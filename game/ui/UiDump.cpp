/*
 * Registers two JSON sections for a state dump, each built from the scene at the moment its
 * callback runs.
 */
#include "game/ui/UiDump.hpp"

#include "engine/input/StateDump.hpp"
#include "engine/scene/Scene.hpp"
#include "game/ui/FirstStartGuide.hpp"
#include "game/ui/SettingsWindow.hpp"

namespace farm {

void AddUiDump(engine::StateDump& dump) {
  dump.AddSection("settings", [](const engine::Scene& s) -> nlohmann::json {
    const auto& found = s.ComponentsOfType<SettingsWindow>();
    // Without such a component the section is null; with several, the first one is reported.
    if (found.empty()) return nullptr;
    const SettingsWindow& window = *found.front();
    return {{"open", window.Opened()},
            {"gearShown", window.OpenB && window.OpenB->object().activeInHierarchy()}};
  });
  dump.AddSection("guide", [](const engine::Scene& s) -> nlohmann::json {
    const auto& found = s.ComponentsOfType<FirstStartGuide>();
    if (found.empty()) return nullptr;
    const FirstStartGuide& guide = *found.front();
    const auto step = guide.steps().current();
    // A null step occurs both before the start and after the end, and "done" tells them apart.
    // "pointsAt" is left out while the arrow is hidden.
    nlohmann::json section = {{"step", nullptr}, {"done", guide.steps().finished()}};
    if (step) section["step"] = GuideStepName(*step);
    if (!guide.pointsAt().empty()) section["pointsAt"] = guide.pointsAt();
    return section;
  });
}

}  // namespace farm
