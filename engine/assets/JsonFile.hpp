// Reads and parses a JSON file, turning a missing file or a syntax error into a LoadResult.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/LoadResult.hpp"

namespace engine {

LoadResult ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out);

}  // namespace engine
