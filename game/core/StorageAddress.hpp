// The storage service's base address ("http://host:3005"), a setting of the game kept as a
// scene service. The storage client fills it; the time request of the task list goes to the
// same host. Empty (or no service at all): the game runs on its own clock.
#pragma once

#include <string>

namespace farm {

struct StorageAddress {
  std::string baseUrl;
};

}  // namespace farm
