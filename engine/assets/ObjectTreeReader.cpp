/*
 * Turns JSON into scene objects by walking down the tree: Fill sets up one object, hands its
 * components to FillComponent and calls itself for its children. The caller checks the name with
 * ReadName and makes the object before filling it. The first error ends the walk and is returned
 * with the file and, where known, the object's path. What was built by then stays in the tree, so
 * removing it is up to the caller.
 */
#include "engine/assets/ObjectTreeReader.hpp"

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFieldReader.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

namespace {

// Writes out only on success. A missing third number stays 0, so [3, 4] gives (3, 4, 0).
bool ReadVec3(const nlohmann::json& value, Vec3& out) {
  if (!value.is_array() || value.size() < 2 || value.size() > 3) return false;
  float xyz[3] = {};
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!JsonFloat(value[i], xyz[i])) return false;
  }
  out = {xyz[0], xyz[1], xyz[2]};
  return true;
}

}  // namespace

LoadResult ObjectTreeReader::Fail(const SceneObject& object, std::string message) const {
  return LoadResult::Fail(file_, object.Path(), "", std::move(message));
}

LoadResult ObjectTreeReader::ReadName(const nlohmann::json& json, std::string& name) const {
  if (!json.is_object()) return LoadResult::Fail(file_, "", "", "an object must be a JSON object");
  auto it = json.find("name");
  if (it == json.end() || !it->is_string() || it->get<std::string>().empty()) {
    return LoadResult::Fail(file_, "", "", "an object needs a non-empty \"name\"");
  }
  name = it->get<std::string>();
  // Link paths are split at '/', so a root with one in its name could not be found by FindByPath.
  if (name.find('/') != std::string::npos) {
    return LoadResult::Fail(file_, name, "", "object names cannot contain '/'");
  }
  return {};
}

LoadResult ObjectTreeReader::Fill(const nlohmann::json& json, SceneObject& object) {
  // Checked before anything is set, so that a misspelt key such as "postion" is an error and not a
  // silently ignored value.
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    if (key != "name" && key != "kind" && key != "active" && key != "position" && key != "scale" &&
        key != "components" && key != "children") {
      return Fail(object, "unknown key \"" + key + "\"");
    }
  }
  // The flag first: components of an inactive object wait for their creation hook.
  if (auto it = json.find("active"); it != json.end()) {
    if (!it->is_boolean()) return Fail(object, "\"active\" must be true or false");
    object.SetActive(it->get<bool>());
  }
  Vec3 v;
  if (auto it = json.find("position"); it != json.end()) {
    if (!ReadVec3(*it, v))
      return Fail(object, "\"position\" must be [x, y] or [x, y, z] in a float's range");
    object.transform().SetLocalPosition(v);
  }
  if (auto it = json.find("scale"); it != json.end()) {
    if (!ReadVec3(*it, v))
      return Fail(object, "\"scale\" must be [x, y] or [x, y, z] in a float's range");
    object.transform().SetLocalScale(v);
  }
  if (auto it = json.find("components"); it != json.end()) {
    if (!it->is_array()) return Fail(object, "\"components\" must be an array");
    for (const auto& component : *it) {
      if (LoadResult r = FillComponent(component, object); !r) return r;
    }
  }
  if (auto it = json.find("children"); it != json.end()) {
    if (!it->is_array()) return Fail(object, "\"children\" must be an array");
    for (const auto& child_json : *it) {
      std::string name;
      // ReadName knows nothing of the parent, so its message is wrapped in an error that carries
      // the parent's path.
      if (LoadResult r = ReadName(child_json, name); !r) {
        return Fail(object, "child: " + r.error().message);
      }
      if (LoadResult r = Fill(child_json, object.CreateChild(name)); !r) return r;
    }
  }
  return {};
}

LoadResult ObjectTreeReader::FillComponent(const nlohmann::json& json, SceneObject& object) {
  if (!json.is_object()) return Fail(object, "a component must be a JSON object");
  auto type_it = json.find("type");
  if (type_it == json.end() || !type_it->is_string()) {
    return Fail(object, "a component needs a \"type\"");
  }
  // Read ahead of the other keys because the messages below name the type.
  const std::string type = type_it->get<std::string>();
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields") {
      return Fail(object, "component " + type + ": unknown key \"" + it.key() + "\"");
    }
  }
  // Owned here until Attach, so an early return below discards the component and the object never
  // receives it.
  std::unique_ptr<Component> component = types_.MakeComponent(type);
  if (component == nullptr) return Fail(object, "unknown component type \"" + type + "\"");
  if (auto it = json.find("enabled"); it != json.end()) {
    if (!it->is_boolean())
      return Fail(object, "component " + type + ": \"enabled\" must be a bool");
    component->SetEnabled(it->get<bool>());
  }
  // Lets a component without "fields" go through the same reader as one with an empty object
  // there.
  static const nlohmann::json kNoFields = nlohmann::json::object();
  auto fields_it = json.find("fields");
  const nlohmann::json& fields = fields_it == json.end() ? kNoFields : *fields_it;
  JsonFieldReader reader(fields, LoadError{file_, object.Path(), type, ""},
                         JsonFieldReader::Strings::ObjectPaths, links_);
  component->VisitFields(reader);
  // VisitFields returns nothing, so a problem met while reading the fields comes out here.
  if (LoadResult r = reader.Finish(); !r) return r;
  // Fields are in place before the component joins its object (and, in a scene, before its
  // creation hook can run).
  object.Attach(std::move(component));
  return {};
}

}  // namespace engine
