// Test helper: what a data folder's player has stored in the game's own storage service, read
// from its database the way the service reads it (once the program has stopped).
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace farm::play {

// The saved document of the player whose token the folder's preferences hold; empty when
// there is no token or nothing stored.
std::string StoredDocument(const std::filesystem::path& data_dir);

// The document without the crops' time left, which moves on with the clock between saves.
std::string WithoutTimeLeft(const std::string& document);

// A catalogue record of the game's shop, as resources/records/shop.json has it (its "fields").
nlohmann::json ShopRecord(const std::string& name);

}  // namespace farm::play
