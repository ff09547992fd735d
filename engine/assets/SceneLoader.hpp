// Loads a scene file into a scene. A scene file lists the root objects in the template form
// (ObjectTreeReader.hpp):
//   {"objects": [{"name": "Managers", "components": [...], "children": [...]}, ...]}
// Handles name objects of the same file by path from a root ("Canvas/Hud/MoneyT") or templates
// of the catalogue ({"template": "Carrot"}); asset fields name catalogue assets.
// A scene file may also list other scene files, relative to itself, whose objects come first:
//   {"include": ["ui/hud.json", "ui/shop.json"], "objects": [...]}
// All of them make one scene: a handle in one file may name an object of another by its path.
// Everything is built inside one Scene::BeginLoading(), so every creation hook runs after the
// whole scene is in place and before any first-frame hook.
#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/assets/AssetRef.hpp"
#include "engine/assets/ContentTypes.hpp"
#include "engine/assets/LoadResult.hpp"

namespace engine {

class Scene;

// `catalogue` may be none when the file names no templates or assets. On failure nothing of
// the file runs: what was built is switched off and leaves the scene at the end of the frame.
LoadResult LoadScene(Scene& scene, const std::filesystem::path& file, const ContentTypes& types,
                     const AssetLookup* catalogue);
// The same from a parsed document; `file` is the name errors give.
LoadResult LoadScene(Scene& scene, const nlohmann::json& document, const std::string& file,
                     const ContentTypes& types, const AssetLookup* catalogue);

}  // namespace engine
