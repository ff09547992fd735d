/*
 * Turns live components and object trees into JSON: DumpObject recurses through the children,
 * DumpComponent runs a writer over a component's field list, and each visit puts one value under
 * the field's name. Handles are written as names and paths, in a form that depends on whether the
 * target is in a scene.
 */
#include "engine/assets/JsonFieldWriter.hpp"

#include "engine/scene/SceneObject.hpp"

namespace engine {

namespace {

// Finds the scene object behind a handle. The untyped pointer has to be cast by kind(), since a
// transform or component must be asked for the object it belongs to.
SceneObject* TargetObject(const RefBase& ref) {
  void* raw = ref.RawTarget();
  if (raw == nullptr) return nullptr;
  switch (ref.kind()) {
    case RefBase::Kind::Object:
      return static_cast<SceneObject*>(raw);
    case RefBase::Kind::Transform:
      return &static_cast<Transform*>(raw)->object();
    case RefBase::Kind::Component:
      return &static_cast<Component*>(raw)->object();
  }
  return nullptr;
}

nlohmann::json Floats(std::initializer_list<float> values) {
  return nlohmann::json(values);
}

}  // namespace

nlohmann::json JsonFieldWriter::RefValue(const RefBase& ref) {
  SceneObject* target = TargetObject(ref);
  if (target == nullptr) return nullptr;
  // A bare string, which JsonFieldReader takes as a path only in its ObjectPaths mode.
  if (target->scene() != nullptr) return target->Path();
  // Outside every scene: an object of a template, named by the template (its root).
  const SceneObject* root = target;
  while (root->parent() != nullptr) root = root->parent();
  nlohmann::json value = {{"template", root->name()}};
  // Relies on Path() starting with the root's name and a slash: for "Carrot/Stage1" it drops 6 + 1
  // characters and leaves "Stage1". The root itself gets no "path".
  if (root != target) value["path"] = target->Path().substr(root->name().size() + 1);
  return value;
}

void JsonFieldWriter::Visit(std::string_view name, Vec2& v) {
  out_[std::string(name)] = Floats({v.x, v.y});
}
void JsonFieldWriter::Visit(std::string_view name, Vec3& v) {
  out_[std::string(name)] = Floats({v.x, v.y, v.z});
}
void JsonFieldWriter::Visit(std::string_view name, Color& c) {
  out_[std::string(name)] = Floats({c.r, c.g, c.b, c.a});
}

void JsonFieldWriter::Visit(std::string_view name, RefBase& ref) {
  out_[std::string(name)] = RefValue(ref);
}

void JsonFieldWriter::Visit(std::string_view name, RefListBase& list) {
  nlohmann::json items = nlohmann::json::array();
  // Empty handles are kept as null, so array positions match the list's indexes.
  for (std::size_t i = 0; i < list.Size(); ++i) items.push_back(RefValue(list.At(i)));
  out_[std::string(name)] = items;
}

void JsonFieldWriter::Visit(std::string_view name, AssetRefBase& asset) {
  // No asset is written as null because the reader refuses an empty name.
  const std::string& asset_name = asset.AssetName();
  out_[std::string(name)] =
      asset_name.empty() ? nlohmann::json(nullptr) : nlohmann::json(asset_name);
}

void JsonFieldWriter::VisitEnum(std::string_view name, std::int32_t& value,
                                std::span<const EnumName> names) {
  // The first name with this value wins; a value without one is written as a number, which the
  // reader's VisitEnum also accepts.
  for (const EnumName& n : names) {
    if (n.value == value) {
      out_[std::string(name)] = std::string(n.name);
      return;
    }
  }
  out_[std::string(name)] = value;
}

// The component isn't const because visitors receive mutable references to its fields.
nlohmann::json DumpComponent(Component& component) {
  JsonFieldWriter writer;
  component.VisitFields(writer);
  return {{"type", std::string(component.TypeName())},
          {"enabled", component.enabled()},
          {"fields", writer.result()}};
}

nlohmann::json DumpObject(const SceneObject& object) {
  // Position and scale are relative to the parent, and "active" is the object's own flag, so each
  // object is described apart from its ancestors.
  const Vec3 p = object.transform().localPosition();
  const Vec3 s = object.transform().localScale();
  nlohmann::json out = {{"name", object.name()},
                        {"active", object.activeSelf()},
                        {"position", Floats({p.x, p.y, p.z})},
                        {"scale", Floats({s.x, s.y, s.z})}};
  // Made an array from the start, so an object without components gives [] and not null.
  nlohmann::json components = nlohmann::json::array();
  for (const auto& component : object.components()) components.push_back(DumpComponent(*component));
  out["components"] = components;
  nlohmann::json children = nlohmann::json::array();
  for (const auto& child : object.children()) children.push_back(DumpObject(*child));
  out["children"] = children;
  return out;
}

}  // namespace engine
