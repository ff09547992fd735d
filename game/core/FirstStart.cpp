/*
 * Schedules a single call one second after the first frame, which raises GameLoaded on the bus.
 */
#include "game/core/FirstStart.hpp"

#include "game/core/EventsManager.hpp"

namespace farm {

void FirstStart::OnFirstFrame() {
  CallLater(1.0f, &FirstStart::Loaded);
}

void FirstStart::Loaded() {
  EventsManager::GameLoaded();
}

}  // namespace farm
