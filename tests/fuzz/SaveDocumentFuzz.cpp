// Any text as the downloaded save: the game's own scene rebuilds what it can read, skips what
// it can't, and finishes within three frames an element; then it writes its next save. Never
// a crash, a hang or an allocation beyond libFuzzer's bound.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/persistence/SaveManager.hpp"
#include "tests/fuzz/FuzzSupport.hpp"
#include "tests/fuzz/GameScene.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (farm::fuzz::QuietLog(), true);
  (void)quiet;
  const std::string text(farm::fuzz::Text(data, size));
  farm::fuzz::GameScene game;
  if (!game.Load()) std::abort();  // the shipped scene
  game.Frame();
  farm::SaveManager* save = game.scene().FindComponent<farm::SaveManager>();
  if (save == nullptr) std::abort();
  save->StartRoutine(save->Loader(text));
  // No element is shorter than "<a/>", and none takes more than three frames.
  const std::size_t frames =
      3 * static_cast<std::size_t>(std::count(text.begin(), text.end(), '<')) + 3;
  for (std::size_t i = 0; i < frames && save->rebuilding(); ++i) game.Frame();
  if (save->rebuilding()) std::abort();
  (void)save->BuildDocument();
  return 0;
}
