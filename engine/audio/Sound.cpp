#include "engine/audio/Sound.hpp"

#include <array>
#include <cstring>
#include <fstream>

#include "engine/assets/Catalogue.hpp"
#include "engine/assets/ContentTypes.hpp"

namespace engine {

namespace {

// A file that can't be a sound stops the start, as a broken picture does, rather than failing
// silently the first time it should play.
LoadResult LoadSound(const std::filesystem::path& file, const std::string& name,
                     Catalogue& catalogue, const char* magic) {
  std::ifstream in(file, std::ios::binary);
  std::array<char, 4> head{};
  if (!in.read(head.data(), head.size())) {
    return LoadResult::Fail(file.string(), name, "", "cannot read the sound");
  }
  if (std::memcmp(head.data(), magic, head.size()) != 0) {
    return LoadResult::Fail(file.string(), name, "", "not a sound of its kind");
  }
  catalogue.Add(std::make_unique<Sound>(name, file));
  return {};
}

}  // namespace

void RegisterAudioContent(ContentTypes& types) {
  types.RegisterFileLoader(
      ".ogg", [](const std::filesystem::path& file, const std::string& name, Catalogue& catalogue) {
        return LoadSound(file, name, catalogue, "OggS");
      });
  types.RegisterFileLoader(
      ".wav", [](const std::filesystem::path& file, const std::string& name, Catalogue& catalogue) {
        return LoadSound(file, name, catalogue, "RIFF");
      });
}

}  // namespace engine
