// Any JSON as a content file: an asset file ({"assets": [...]}: records and templates) read
// into a catalogue of its own, or a scene file loaded over the shipped catalogue beside the
// game's scene files (so its includes find them). A clear error or a loaded scene, never a
// crash.
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/CatalogueLoader.hpp"
#include "engine/assets/JsonFile.hpp"
#include "tests/fuzz/FuzzSupport.hpp"
#include "tests/fuzz/GameScene.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = [] {
    farm::fuzz::QuietLog();
    const std::filesystem::path made = farm::fuzz::ProcessFolder("content");
    std::ofstream(made / "manifest.json") << R"({"files": ["content.json"]})";
    return made;
  }();
  {
    std::ofstream file(folder / "content.json", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Read as the game reads its files.
  nlohmann::json document;
  if (!engine::ReadJsonFile(folder / "content.json", document)) return 0;
  if (document.is_object() && document.contains("assets")) {
    engine::Catalogue catalogue;
    (void)engine::LoadCatalogue(folder / "manifest.json", farm::fuzz::GameScene::Types(),
                                catalogue);
    return 0;
  }
  farm::fuzz::GameScene game;
  const std::filesystem::path file = farm::fuzz::GameScene::Resources() / "scenes" / "fuzz.json";
  (void)game.Load(document, file.string());
  return 0;
}
