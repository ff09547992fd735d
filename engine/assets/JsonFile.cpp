#include "engine/assets/JsonFile.hpp"

#include <fstream>
#include <sstream>

namespace engine {

LoadResult ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return LoadResult::Fail(file.string(), "", "", "cannot open the file");
  std::stringstream text;
  text << in.rdbuf();
  try {
    out = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    return LoadResult::Fail(file.string(), "", "", std::string("not valid JSON: ") + e.what());
  }
  return {};
}

}  // namespace engine
