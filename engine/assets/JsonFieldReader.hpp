// Reads a component's or record's fields from a JSON object through its field list. Values:
//   bool, int32 (integers in range), float and double (numbers), string,
//   Vec2 [x, y], Vec3 [x, y, z] (or [x, y]), Color [r, g, b] or [r, g, b, a],
//   lists of Vec2 [[x, y], ...] (polygon points),
//   enumerations as an integer or the value's name,
//   handles (Ref) as null, "Root/Child" (an object of the same file) or
//   {"template": "Name", "path": "Child"} (a template of the catalogue, or an object in it),
//   handle lists as arrays of handles, assets by asset name (or null),
//   lists of plain records (RecordList) as arrays of objects read through the records' fields.
// In a record a plain string handle names a template (records have no objects of their own).
// Fields missing from the object keep their defaults; a name the field list lacks is an error.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>

#include "engine/assets/Links.hpp"
#include "engine/assets/LoadResult.hpp"
#include "engine/scene/Fields.hpp"

namespace engine {

// A JSON number within a float's range, as a float; false for anything else (1e39 included).
bool JsonFloat(const nlohmann::json& value, float& out);

class JsonFieldReader final : public FieldVisitor {
 public:
  enum class Strings { ObjectPaths, TemplateNames };

  // `where.field` is the prefix of every field's name in errors ("Plant"); handles and asset
  // fields go to `links`.
  JsonFieldReader(const nlohmann::json& fields, LoadError where, Strings strings,
                  PendingLinks& links);

  void Visit(std::string_view name, bool& value) override;
  void Visit(std::string_view name, std::int32_t& value) override;
  void Visit(std::string_view name, float& value) override;
  void Visit(std::string_view name, double& value) override;
  void Visit(std::string_view name, std::string& value) override;
  void Visit(std::string_view name, Vec2& value) override;
  void Visit(std::string_view name, Vec3& value) override;
  void Visit(std::string_view name, Color& value) override;
  void Visit(std::string_view name, std::vector<Vec2>& value) override;
  void Visit(std::string_view name, RefBase& ref) override;
  void Visit(std::string_view name, RefListBase& list) override;
  void Visit(std::string_view name, AssetRefBase& asset) override;
  void Visit(std::string_view name, RecordListBase& list) override;
  void VisitEnum(std::string_view name, std::int32_t& value,
                 std::span<const EnumName> names) override;

  // The first error of the visit, or one for a field the list doesn't have.
  LoadResult Finish() const;

 private:
  const nlohmann::json* Take(std::string_view name);
  void Fail(std::string_view name, std::string message);
  LoadError Where(std::string_view name) const;
  bool ReadFloats(std::string_view name, const nlohmann::json& value, float* out, std::size_t min,
                  std::size_t max);
  bool ReadRef(std::string_view name, const nlohmann::json& value, RefBase& ref);

  const nlohmann::json& fields_;
  LoadError where_;
  Strings strings_;
  PendingLinks& links_;
  std::set<std::string, std::less<>> seen_;
  LoadResult result_;
};

}  // namespace engine
