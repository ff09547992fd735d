// Any bytes as the preferences file: the store starts with what it can read (or empty), reads
// the game's keys and saves a change, never a crash.
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/platform/Preferences.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = [] {
    farm::fuzz::QuietLog();
    return farm::fuzz::ProcessFolder("preferences");
  }();
  std::filesystem::remove(folder / "preferences.json.corrupt");
  {
    std::ofstream file(folder / engine::Preferences::kFileName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Preferences preferences(folder);
  for (const char* key : {"Token", "NewQuestDate", "JSON"}) {
    (void)preferences.HasKey(key);
    (void)preferences.GetString(key);
    (void)preferences.GetInt(key);
  }
  // Written back with whatever else the file held.
  preferences.SetString("Token", "token");
  return 0;
}
