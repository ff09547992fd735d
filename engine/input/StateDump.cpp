#include "engine/input/StateDump.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

void StateDump::AddSection(std::string key, Section section) {
  std::erase_if(sections_, [&](const auto& s) { return s.first == key; });
  sections_.emplace_back(std::move(key), std::move(section));
}

void StateDump::AddObjectFields(ObjectFields fields) {
  object_fields_.push_back(std::move(fields));
}

nlohmann::json StateDump::Make(const Scene& scene) const {
  nlohmann::json dump = nlohmann::json::object();
  dump["frame"] = scene.time().frame;
  dump["time"] = scene.time().time;
  nlohmann::json objects = nlohmann::json::array();
  for (SceneObject* object : scene.AllObjects()) {
    if (!object->activeInHierarchy()) continue;
    if (object->GetComponent<Collider>() == nullptr &&
        object->GetComponent<SpriteRenderer>() == nullptr) {
      continue;
    }
    const Vec3 p = object->transform().position();
    nlohmann::json entry = {{"name", object->name()},
                            {"path", object->Path()},
                            {"position", {p.x, p.y, p.z}},
                            {"active", object->activeInHierarchy()}};
    for (const ObjectFields& fields : object_fields_) fields(*object, entry);
    objects.push_back(std::move(entry));
  }
  dump["objects"] = std::move(objects);
  for (const auto& [key, section] : sections_) dump[key] = section(scene);
  return dump;
}

}  // namespace engine
