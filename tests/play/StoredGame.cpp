/*
 * Reads a player's save back through the real StorageService over the folder's SQLite file, with
 * the token from preferences.json choosing the player. A missing token or database, or a refusal
 * by the service, ends in an empty string. The other helpers strip a clock-driven attribute from
 * such a document and fetch shop records from the source tree.
 */
#include "tests/play/StoredGame.hpp"

#include <regex>

#include "engine/time/SystemClock.hpp"
#include "server/StorageBackend.hpp"
#include "server/StorageService.hpp"
#include "tests/play/PlayRun.hpp"

namespace farm::play {

namespace fs = std::filesystem;

namespace {

// With exceptions off, malformed text gives a discarded value, which fails is_object() instead of
// throwing.
nlohmann::json ReadJson(const fs::path& file) {
  return nlohmann::json::parse(FileText(file), nullptr, false);
}

}  // namespace

std::string StoredDocument(const fs::path& data_dir) {
  const nlohmann::json preferences = ReadJson(data_dir / "preferences.json");
  if (!preferences.is_object() || !preferences.contains("Token")) return "";
  const fs::path database = data_dir / "storage.sqlite";
  if (!fs::exists(database)) return "";
  const std::unique_ptr<storage::StorageBackend> backend =
      storage::OpenBackend("sqlite:" + database.string());
  const engine::SystemClock clock;
  storage::StorageService service(*backend, 1, clock, [](const std::string&) {});
  const storage::Answer answer =
      service.GetData({{"token", preferences["Token"].get<std::string>()}, {"key", "Data"}});
  if (answer.body == storage::kInvalidTokenText || answer.body == storage::kFailureText) return "";
  return answer.body;
}

std::string WithoutTimeLeft(const std::string& document) {
  // The leading space goes too, so <a TimeLeftDT="5" b="1"> becomes <a b="1">.
  static const std::regex time_left(" TimeLeftDT=\"[^\"]*\"");
  return std::regex_replace(document, time_left, "");
}

nlohmann::json ShopRecord(const std::string& name) {
  const nlohmann::json shop = ReadJson(fs::path(FARM_SOURCE_DIR) / "resources/records/shop.json");
  for (const nlohmann::json& asset : shop["assets"]) {
    if (asset.value("name", "") == name) return asset["fields"];
  }
  return nullptr;
}

}  // namespace farm::play
