#include "engine/assets/JsonFile.hpp"

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/platform/JsonText.hpp"

namespace engine {

LoadResult ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return LoadResult::Fail(file.string(), "", "", "cannot open the file");
  // Read in one piece: a stream copied through its buffer costs a call per character in the
  // browser build, where it was a good part of the game's start.
  std::string text(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
  in.seekg(0);
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    return LoadResult::Fail(file.string(), "", "", "cannot read the file");
  }
  if (std::string error = ParseJsonText(text, out); !error.empty())
    return LoadResult::Fail(file.string(), "", "", "not valid JSON: " + error);
  return {};
}

}  // namespace engine
