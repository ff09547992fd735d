// farm-probe [URL]: walks the storage service's requests once with a new token (see Person);
// the address defaults to the service's own default, http://127.0.0.1:3005.
#include <iostream>
#include <string>
#include <vector>

#include "game/persistence/Person.hpp"
#include "game/persistence/SaveManager.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::string base = args.empty() ? farm::SaveManager::kDefaultBaseAddress : args[0];
  return farm::Person::Main(args, base, std::cin, std::cout);
}
