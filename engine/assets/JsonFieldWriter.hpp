// Writes fields to JSON in the form JsonFieldReader reads (for state dumps and tools):
// handles as the target's object path (or {"template", "path"} for an object of a template),
// enumerations by name where they have names.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/scene/Fields.hpp"

namespace engine {

class Component;
class SceneObject;

class JsonFieldWriter final : public FieldVisitor {
 public:
  void Visit(std::string_view name, bool& value) override { out_[std::string(name)] = value; }
  void Visit(std::string_view name, std::int32_t& value) override {
    out_[std::string(name)] = value;
  }
  void Visit(std::string_view name, float& value) override { out_[std::string(name)] = value; }
  void Visit(std::string_view name, double& value) override { out_[std::string(name)] = value; }
  void Visit(std::string_view name, std::string& value) override {
    out_[std::string(name)] = value;
  }
  void Visit(std::string_view name, Vec2& value) override;
  void Visit(std::string_view name, Vec3& value) override;
  void Visit(std::string_view name, Color& value) override;
  void Visit(std::string_view name, RefBase& ref) override;
  void Visit(std::string_view name, RefListBase& list) override;
  void Visit(std::string_view name, AssetRefBase& asset) override;
  void VisitEnum(std::string_view name, std::int32_t& value,
                 std::span<const EnumName> names) override;

  const nlohmann::json& result() const { return out_; }

  // What a handle points at, as the loader reads it; null when it points at nothing.
  static nlohmann::json RefValue(const RefBase& ref);

 private:
  nlohmann::json out_ = nlohmann::json::object();
};

// One component as {"type", "enabled", "fields"}; an object tree in the scene-file form.
nlohmann::json DumpComponent(Component& component);
nlohmann::json DumpObject(const SceneObject& object);

}  // namespace engine
