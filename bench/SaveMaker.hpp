// Saved games of any size for the benchmarks, in the game's own format and written by the
// game's own element writers: placed objects of every kind laid out tile by tile on a terrain
// grown to hold them, inventory cells of every kind and collect tasks, with the records and
// templates of the shipped content.
#pragma once

#include <filesystem>
#include <string>

#include "engine/time/DateTime.hpp"

namespace bench {

struct FarmContents {
  // Placed objects: beds with crops on them, buildings, animals, decorations and trees, in
  // turn (a bed and its crop count as two).
  int objects = 0;
  // Inventory cells: products, boosters, machinery and objects bought for later, in turn.
  int items = 0;
  // Collect tasks, of the plant kinds in turn.
  int tasks = 0;
};

// The document a player with these contents would have saved at `now`: crops at every stage
// and buildings and animals at every point of their production, some of them ready.
std::string MakeSave(const FarmContents& contents, engine::DateTime now);

// Makes `dataDir` the data folder of a player whose saved game on the game's own (embedded)
// storage service is `document`: the service's database and the preferences with the token.
void StoreSave(const std::filesystem::path& dataDir, const std::string& document);

}  // namespace bench
