#include "engine/assets/JsonFile.hpp"

#include <fstream>
#include <sstream>

#include "engine/platform/JsonText.hpp"

namespace engine {

LoadResult ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return LoadResult::Fail(file.string(), "", "", "cannot open the file");
  std::stringstream text;
  text << in.rdbuf();
  if (std::string error = ParseJsonText(text.str(), out); !error.empty())
    return LoadResult::Fail(file.string(), "", "", "not valid JSON: " + error);
  return {};
}

}  // namespace engine
