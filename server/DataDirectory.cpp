// Where the service keeps its database when no other place is given.
#include "server/DataDirectory.hpp"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace storage {

std::string DefaultDatabasePath() {
  namespace fs = std::filesystem;
  fs::path data;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty value is not absolute either, so it falls through to HOME as an unset one does.
  if (xdg && fs::path(xdg).is_absolute()) {
    data = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw std::runtime_error("HOME is not set: give --db");
    data = fs::path(home) / ".local" / "share";
  }
  const fs::path folder = data / "farm";
  std::error_code error;
  // Permissions are set only on a folder missing until now; an existing one keeps its own. If the
  // check itself fails, exists gives false and the creation below reports the trouble.
  if (!fs::exists(folder, error)) {
    fs::create_directories(folder, error);
    if (error) throw std::runtime_error("can't create " + folder.string() + ": " + error.message());
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  }
  return (folder / "storage.sqlite").string();
}

}  // namespace storage
