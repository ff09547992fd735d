// Where the service keeps its database when no other place is given.
#pragma once

#include <string>

namespace storage {

// "$XDG_DATA_HOME/farm/storage.sqlite", or "~/.local/share/farm/storage.sqlite" when that
// variable is unset or not an absolute path. The folders are created (owner-only) if
// missing; throws std::runtime_error when there is no home to put them in.
std::string DefaultDatabasePath();

}  // namespace storage
