/*
 * Maps an asset kind to a lowercase word, a view of a literal that stays valid throughout.
 */
#include "engine/assets/Asset.hpp"

namespace engine {

std::string_view AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Texture:
      return "texture";
    case AssetKind::Sprite:
      return "sprite";
    case AssetKind::Record:
      return "record";
    case AssetKind::Template:
      return "template";
    case AssetKind::Sound:
      return "sound";
  }
  // Reached only by a value outside the enumerators, such as a cast 9.
  return "asset";
}

}  // namespace engine
