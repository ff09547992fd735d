// What the shop adds to the state dump of a scripted run: the "shop" section with the shop's
// state, the selected section and sub-section, the buttons of the panel on show, and the buy
// and no-money windows.
#pragma once

namespace engine {
class StateDump;
}

namespace farm {

void AddShopDump(engine::StateDump& dump);

}  // namespace farm
