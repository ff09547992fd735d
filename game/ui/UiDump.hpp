// The interface's own sections of a scripted run's dump: the settings window and the
// first-start guide.
#pragma once

namespace engine {
class StateDump;
}

namespace farm {

void AddUiDump(engine::StateDump& dump);

}  // namespace farm
