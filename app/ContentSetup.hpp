// The component and record types the game's content files may name, and where the shipped
// content lives.
#pragma once

#include <filesystem>

#include "engine/assets/ContentTypes.hpp"

namespace farm::app {

engine::ContentTypes GameContentTypes();
// The resources folder: manifest.json and scenes/farm.json below it.
std::filesystem::path ResourcesDirectory();

}  // namespace farm::app
