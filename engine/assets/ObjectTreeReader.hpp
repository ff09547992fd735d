// Builds scene-object trees from their JSON form, for templates (trees outside any scene) and
// scene files alike:
//   {"name": "Carrot", "active": true, "position": [0, 0, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Plant", "enabled": true, "fields": {...}}],
//    "children": [{"name": "Stage1", ...}]}
// Only "name" is required. Handles go to the pending links, resolved once the file is read.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/assets/ContentTypes.hpp"
#include "engine/assets/Links.hpp"
#include "engine/assets/LoadResult.hpp"

namespace engine {

class SceneObject;

class ObjectTreeReader {
 public:
  ObjectTreeReader(const ContentTypes& types, std::string file, PendingLinks& links)
      : types_(types), file_(std::move(file)), links_(links) {}

  // The "name" of an object's JSON form, checked.
  LoadResult ReadName(const nlohmann::json& json, std::string& name) const;
  // Fills `object`, already made with its name, from its JSON form: active flag, transform,
  // components, then children (made with SceneObject::CreateChild).
  LoadResult Fill(const nlohmann::json& json, SceneObject& object);

 private:
  LoadResult FillComponent(const nlohmann::json& json, SceneObject& object);
  LoadResult Fail(const SceneObject& object, std::string message) const;

  const ContentTypes& types_;
  std::string file_;
  PendingLinks& links_;
};

}  // namespace engine
