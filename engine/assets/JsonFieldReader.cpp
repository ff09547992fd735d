/*
 * Fills one object's fields from JSON as its field list calls Visit for each of them. A visit
 * takes its value by name, checks type and range, and stores a scalar or vector only after the
 * check; a missing name leaves the default. Handles and asset names are queued in the caller's
 * PendingLinks together with the place to report. The first error sticks and turns later visits
 * into no-ops, so the caller runs the whole visit and then must ask Finish, which also rejects
 * keys that no visit asked for.
 */
#include "engine/assets/JsonFieldReader.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

std::string Shown(const nlohmann::json& value) {
  std::string text = value.dump();
  // A longer value is cut to 37 bytes plus three dots, so an error quotes 40 at most.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

}  // namespace

bool JsonFloat(const nlohmann::json& value, float& out) {
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  // The negated <= refuses NaN too, for which the comparison is false. Out-of-range values must
  // stop here, as casting them to float is undefined behaviour.
  if (!(std::fabs(number) <= std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(number);
  return true;
}

JsonFieldReader::JsonFieldReader(const nlohmann::json& fields, LoadError where, Strings strings,
                                 PendingLinks& links)
    : fields_(fields), where_(std::move(where)), strings_(strings), links_(links) {
  // Recorded as the first error, which makes Take return null, so the field list can still be run
  // over this reader.
  if (!fields_.is_object()) {
    LoadError error = where_;
    error.message = "\"fields\" must be an object, not " + Shown(fields_);
    result_ = error;
  }
}

LoadError JsonFieldReader::Where(std::string_view name) const {
  LoadError where = where_;
  where.field = where_.field.empty() ? std::string(name) : where_.field + "." + std::string(name);
  return where;
}

void JsonFieldReader::Fail(std::string_view name, std::string message) {
  if (!result_) return;
  LoadError error = Where(name);
  error.message = std::move(message);
  result_ = error;
}

const nlohmann::json* JsonFieldReader::Take(std::string_view name) {
  if (!result_) return nullptr;
  // Marked even when the key is absent: seen_ is the set of names the field list knows, which
  // Finish compares with the keys present.
  seen_.emplace(name);
  auto it = fields_.find(name);
  return it == fields_.end() ? nullptr : &*it;
}

void JsonFieldReader::Visit(std::string_view name, bool& value) {
  const nlohmann::json* v = Take(name);
  if (v == nullptr) return;
  if (!v->is_boolean()) return Fail(name, "expected true or false, got " + Shown(*v));
  value = v->get<bool>();
}

void JsonFieldReader::Visit(std::string_view name, std::int32_t& value) {
  const nlohmann::json* v = Take(name);
  if (v == nullptr) return;
  // 3.0 is refused, since a number written with a fraction is parsed as a float.
  if (!v->is_number_integer()) return Fail(name, "expected an integer, got " + Shown(*v));
  // Unsigned values are compared as uint64_t: read as int64_t, 18446744073709551615 would become
  // -1 and pass. Others are checked against both limits.
  const bool fits = v->is_number_unsigned()
                        ? v->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                        : v->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                              v->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
  if (!fits) return Fail(name, "integer out of the 32-bit range: " + Shown(*v));
  value = static_cast<std::int32_t>(v->get<std::int64_t>());
}

void JsonFieldReader::Visit(std::string_view name, float& value) {
  const nlohmann::json* v = Take(name);
  if (v == nullptr) return;
  if (!v->is_number()) return Fail(name, "expected a number, got " + Shown(*v));
  if (!JsonFloat(*v, value)) return Fail(name, "out of the range of a float: " + Shown(*v));
}

void JsonFieldReader::Visit(std::string_view name, double& value) {
  const nlohmann::json* v = Take(name);
  if (v == nullptr) return;
  if (!v->is_number()) return Fail(name, "expected a number, got " + Shown(*v));
  value = v->get<double>();
}

void JsonFieldReader::Visit(std::string_view name, std::string& value) {
  const nlohmann::json* v = Take(name);
  if (v == nullptr) return;
  if (!v->is_string()) return Fail(name, "expected a string, got " + Shown(*v));
  value = v->get<std::string>();
}

// Writes min to max numbers to `out`, which must have room for max. Elements the array doesn't
// supply keep what the caller put there, which is how optional ones get their values. On failure
// `out` may be partly written, so callers pass a temporary.
bool JsonFieldReader::ReadFloats(std::string_view name, const nlohmann::json& value, float* out,
                                 std::size_t min, std::size_t max) {
  const bool shape = value.is_array() && value.size() >= min && value.size() <= max;
  if (!shape) {
    Fail(name, "expected an array of " + std::to_string(min) +
                   (min == max ? "" : " to " + std::to_string(max)) + " numbers, got " +
                   Shown(value));
    return false;
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) {
      Fail(name, "expected numbers, got " + Shown(value));
      return false;
    }
    if (!JsonFloat(value[i], out[i])) {
      Fail(name, "out of the range of a float: " + Shown(value));
      return false;
    }
  }
  return true;
}

void JsonFieldReader::Visit(std::string_view name, Vec2& value) {
  const nlohmann::json* v = Take(name);
  if (v == nullptr) return;
  float xy[2] = {};
  if (ReadFloats(name, *v, xy, 2, 2)) value = {xy[0], xy[1]};
}

void JsonFieldReader::Visit(std::string_view name, Vec3& value) {
  const nlohmann::json* v = Take(name);
  if (v == nullptr) return;
  // The third number is optional: [3, 4] gives (3, 4, 0), so z becomes 0 rather than keeping the
  // field's default.
  float xyz[3] = {};
  if (ReadFloats(name, *v, xyz, 2, 3)) value = {xyz[0], xyz[1], xyz[2]};
}

void JsonFieldReader::Visit(std::string_view name, Color& value) {
  const nlohmann::json* v = Take(name);
  if (v == nullptr) return;
  // Alpha stays 1 when three numbers are given: [1, 0, 0] becomes (1, 0, 0, 1).
  float rgba[4] = {1, 1, 1, 1};
  if (ReadFloats(name, *v, rgba, 3, 4)) value = {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void JsonFieldReader::Visit(std::string_view name, std::vector<Vec2>& value) {
  const nlohmann::json* v = Take(name);
  if (v == nullptr) return;
  if (!v->is_array()) {
    Fail(name, "expected an array of [x, y] points, got " + Shown(*v));
    return;
  }
  // Collected aside so that a bad point leaves the field's list as it was; an empty array is
  // accepted and clears it.
  std::vector<Vec2> points;
  for (const nlohmann::json& point : *v) {
    float xy[2] = {};
    if (!ReadFloats(name, point, xy, 2, 2)) return;
    points.push_back({xy[0], xy[1]});
  }
  value = std::move(points);
}

// Resets the handle at once for null; otherwise queues a link for it. Returns false after
// recording an error, so that a list visit can stop.
bool JsonFieldReader::ReadRef(std::string_view name, const nlohmann::json& value, RefBase& ref) {
  RefLink link;
  link.ref = &ref;
  link.where = Where(name);
  if (value.is_null()) {
    ref.Reset();
    return true;
  }
  if (value.is_string()) {
    (strings_ == Strings::TemplateNames ? link.template_name : link.path) =
        value.get<std::string>();
  } else if (value.is_object() && value.contains("template") && value["template"].is_string() &&
             (!value.contains("path") || value["path"].is_string()) &&
             value.size() == (value.contains("path") ? 2u : 1u)) {
    // Other keys were ruled out by the size test, 2 with a "path" and 1 without: {"template":
    // "Bed", "pth": "A"} has 2 keys but no "path", and is refused.
    link.template_name = value["template"].get<std::string>();
    if (value.contains("path")) link.path = value["path"].get<std::string>();
  } else {
    Fail(name, "expected null, an object path or {\"template\": name}, got " + Shown(value));
    return false;
  }
  if (link.template_name.empty() && link.path.empty()) {
    Fail(name, "an empty name points nowhere (use null)");
    return false;
  }
  // The link keeps the handle's address, so the handle must not move before it is resolved.
  links_.refs.push_back(std::move(link));
  return true;
}

void JsonFieldReader::Visit(std::string_view name, RefBase& ref) {
  if (const nlohmann::json* v = Take(name)) ReadRef(name, *v, ref);
}

void JsonFieldReader::Visit(std::string_view name, RefListBase& list) {
  const nlohmann::json* v = Take(name);
  if (v == nullptr) return;
  if (!v->is_array()) return Fail(name, "expected an array of handles, got " + Shown(*v));
  // Sized once, before any element is read, because a later resize could move handles whose
  // addresses are already queued.
  list.Resize(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    if (!ReadRef(name, (*v)[i], list.At(i))) return;
  }
}

void JsonFieldReader::Visit(std::string_view name, AssetRefBase& asset) {
  const nlohmann::json* v = Take(name);
  // Null counts as a missing field here and leaves the asset field untouched, whereas a null
  // handle is reset.
  if (v == nullptr || v->is_null()) return;
  if (!v->is_string() || v->get<std::string>().empty()) {
    return Fail(name, "expected an asset name or null, got " + Shown(*v));
  }
  links_.assets.push_back({&asset, v->get<std::string>(), Where(name)});
}

void JsonFieldReader::Visit(std::string_view name, RecordListBase& list) {
  const nlohmann::json* v = Take(name);
  if (v == nullptr) return;
  if (!v->is_array()) return Fail(name, "expected an array of objects, got " + Shown(*v));
  list.Resize(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    // The index joins the prefix, so "Count" in the second item of "Drops" is reported as
    // "Drops[1].Count".
    LoadError where = Where(std::string(name) + "[" + std::to_string(i) + "]");
    // Each item has its own reader and so its own seen_ set, which lets Finish check unknown keys
    // item by item.
    JsonFieldReader item((*v)[i], where, strings_, links_);
    list.VisitRecord(i, item);
    if (LoadResult done = item.Finish(); !done) {
      // Copied as it stands, because the item's error already carries the full field path.
      result_ = done;
      return;
    }
  }
}

void JsonFieldReader::VisitEnum(std::string_view name, std::int32_t& value,
                                std::span<const EnumName> names) {
  const nlohmann::json* v = Take(name);
  if (v == nullptr) return;
  if (v->is_string()) {
    const std::string text = v->get<std::string>();
    for (const EnumName& n : names) {
      if (n.name == text) {
        value = n.value;
        return;
      }
    }
    std::string known;
    for (const EnumName& n : names) known += (known.empty() ? "" : ", ") + std::string(n.name);
    return Fail(name, "no value named \"" + text + "\"" +
                          (known.empty() ? " (this field takes numbers)" : " (" + known + ")"));
  }
  // A number is accepted even if no name has that value. Visit takes the same name again, which
  // changes nothing because seen_ is a set.
  Visit(name, value);
}

LoadResult JsonFieldReader::Finish() const {
  // Must come before the key check: after an error Take stops recording names, so seen_ is
  // incomplete and known fields would look unknown.
  if (!result_) return result_;
  for (auto it = fields_.begin(); it != fields_.end(); ++it) {
    if (seen_.count(it.key()) == 0) {
      LoadError error = Where(it.key());
      error.message = "no such field";
      return error;
    }
  }
  return {};
}

}  // namespace engine
