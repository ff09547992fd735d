// Shared by the fuzz targets: the game's log kept quiet (a target reads thousands of broken
// inputs a second, each of which the game would report), and a folder of the target's own.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/Log.hpp"
#include "engine/platform/LogSink.hpp"

namespace farm::fuzz {

class DroppingLogSink final : public engine::LogSink {
 public:
  void Write(std::string_view) override {}
};

inline void QuietLog() {
  engine::Log::SetSink(std::make_unique<DroppingLogSink>());
}

// A folder for this fuzzing process, emptied at start; in memory where the system has such a
// folder, since the preferences store syncs every file it writes.
inline std::filesystem::path ProcessFolder(const std::string& name) {
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  const std::filesystem::path folder =
      base / ("farm_fuzz_" + name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace farm::fuzz
