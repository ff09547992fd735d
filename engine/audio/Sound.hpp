// A sound of the resource catalogue: an OGG Vorbis (or WAV) file of the game's resources, named
// after its stem. Loading the catalogue only checks that the file is one; the audio output
// decodes it the first time it plays.
#pragma once

#include <filesystem>
#include <string>

#include "engine/assets/Asset.hpp"

namespace engine {

class ContentTypes;

class Sound final : public Asset {
 public:
  Sound(std::string name, std::filesystem::path file)
      : Asset(AssetKind::Sound), file_(std::move(file)) {
    SetName(std::move(name));
  }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

// The ".ogg" and ".wav" loaders of the catalogue.
void RegisterAudioContent(ContentTypes& types);

}  // namespace engine
