// The state dump of a scripted run: a JSON picture of the scene that tests read back.
//   {"frame": 120, "time": 2.0, "objects": [{"name", "path", "position", "active", ...}], ...}
// The objects are every active scene object with a collider or a sprite renderer, in scene
// order; the widgets every active object of the drawn canvases, canvases bottom first, each
// with its screen rectangle [x, y, w, h] and, where it has them, its "text", whether it is
// "interactable" (a button) and its "opacity" (a fading group). Game code adds to it through the
// scene's StateDump service: whole sections (player numbers, inventory) and extra fields on each
// object (kind, record name, Ready).
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class SceneObject;

class StateDump {
 public:
  using Section = std::function<nlohmann::json(const Scene&)>;
  // Adds fields to an object's entry; leaves the entry alone for objects it doesn't know.
  using ObjectFields = std::function<void(const SceneObject&, nlohmann::json& entry)>;

  // A top-level key of the dump; a later section of the same key replaces the earlier one.
  void AddSection(std::string key, Section section);
  void AddObjectFields(ObjectFields fields);

  nlohmann::json Make(const Scene& scene) const;
  // One section of the dump alone (null when there is none of that key).
  nlohmann::json MakeSection(const Scene& scene, std::string_view key) const;

 private:
  std::vector<std::pair<std::string, Section>> sections_;
  std::vector<ObjectFields> object_fields_;
};

}  // namespace engine
