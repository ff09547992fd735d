// Bench helper: a data folder whose embedded storage holds a given saved game for a player
// whose token the folder's preferences keep, as a real earlier start would have left it.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/EmbeddedStorage.hpp"
#include "engine/platform/HttpClient.hpp"
#include "engine/platform/Preferences.hpp"

namespace farm::bench {

inline void StoreGame(const std::filesystem::path& dir, const std::string& document) {
  std::string error;
  auto storage = farm::app::EmbeddedStorage::Start("", dir.string(), nullptr, error);
  if (storage == nullptr) throw std::runtime_error(error);
  const std::string api = storage->baseAddress() + "/api/user_storage/";
  engine::HttpClient client;
  const std::string token = client.PostForm(api + "new_user", {}).Body();
  client.PostForm(api + "new_key", {{"token", token}, {"key", "Data"}});
  client.PostForm(api + "write_data", {{"token", token}, {"key", "Data"}, {"data", document}});
  engine::Preferences(dir).SetString("Token", token);
}

}  // namespace farm::bench
