// The persistent key-value preferences store ("Token", "NewQuestDate", ...): one JSON file,
// preferences.json, in the user's configuration directory or in a directory given to it.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Every change is written at once, atomically (a temporary file, flushed to disk, renamed
// over the old one), readable by the owner only (file 0600, a directory it creates 0700), so
// that a crash never loses a stored token or leaves half a file.
//
// A file that can't be read (no permission, an I/O error) is reported in the log and left
// alone: the store starts empty and refuses to save, so a good file that could not be read
// this once is not overwritten. A file that was read but is not a JSON object is reported,
// kept beside the store as "preferences.json.corrupt" for a developer, and the store starts
// empty and saves normally. Something other than a regular file at the path (a directory, a
// FIFO, a device) is never read: it is moved aside as "preferences.json.unusable", reported,
// and the store starts empty with a new file.
//
// Values are typed as they were set: GetInt of a text value (and GetString of a number) gives
// the fallback. Text is stored as UTF-8; bytes that are not UTF-8 are stored as U+FFFD.
// Used from the main thread only.
class Preferences {
 public:
  static constexpr const char* kFileName = "preferences.json";

  // $XDG_CONFIG_HOME/farm (when it is an absolute path), else ~/.config/farm.
  static std::filesystem::path DefaultDirectory();

  // Loads `directory`/preferences.json if there is one.
  explicit Preferences(std::filesystem::path directory);
  Preferences(Preferences&&) = default;
  Preferences& operator=(Preferences&&) = default;

  const std::filesystem::path& FilePath() const { return file_; }
  // False after a file that could not be read: saving would risk overwriting it.
  bool Writable() const { return writable_; }

  bool HasKey(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  int GetInt(std::string_view key, int fallback = 0) const;
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void DeleteKey(std::string_view key);

  // Writes changes not yet on disk (after a failed write); true when the file holds them all.
  bool Save();

 private:
  void Load();
  // Renames the file to its name and `suffix` and starts empty; `what` is said of it in the log.
  void MoveAside(const char* suffix, const std::string& what);
  bool WriteFile(const std::string& text);

  std::filesystem::path directory_;
  std::filesystem::path file_;
  nlohmann::json values_ = nlohmann::json::object();
  bool writable_ = true;
  bool dirty_ = false;
};

}  // namespace engine
