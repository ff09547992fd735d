// Person: a developer's console probe of the storage service, never called by the game. It
// asks for a new token and walks the other requests once with it (new key, write data "test",
// get data, remove key), each through a fresh client, printing each answer and waiting for a
// line of input after each step. The token itself is never printed.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace farm {

class Person {
 public:
  // `args` (the command line) are ignored; `base` is the service's base address.
  static int Main(const std::vector<std::string>& args, const std::string& base, std::istream& in,
                  std::ostream& out);
};

}  // namespace farm
