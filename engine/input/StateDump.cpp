/*
 * Builds the JSON dump from a scene in one pass: frame and time, then objects, then widgets, then
 * the registered sections. Object entries are filled with the common fields first and then passed
 * to each registered ObjectFields callback, while widgets are gathered by walking down from each
 * canvas that Canvas::InDrawingOrder returns. The callbacks are stored by AddSection and
 * AddObjectFields, so they must stay callable for as long as dumps are made.
 */
#include "engine/input/StateDump.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

namespace {

// One interface element: where it is on the screen and what a player reads or presses there.
nlohmann::json WidgetJson(const SceneObject& object) {
  // A braced list of pairs that each start with a string becomes a JSON object; a list of plain
  // numbers, like the rect below, becomes an array.
  nlohmann::json entry = {{"name", object.name()}, {"path", object.Path()}};
  if (const auto* rect = object.GetComponent<RectTransform>()) {
    const ScreenRect r = rect->rect();
    entry["rect"] = {r.x, r.y, r.w, r.h};
  }
  // Optional keys are left out when the component is missing, so a reader must test for the key
  // rather than expect null.
  if (const auto* text = object.GetComponent<Text>()) entry["text"] = text->text;
  if (const auto* button = object.GetComponent<Button>()) {
    entry["interactable"] = button->interactable;
  }
  if (const auto* fade = object.GetComponent<FadeGroup>()) entry["opacity"] = fade->opacity;
  return entry;
}

// The active elements of one canvas, parents before children; a canvas below another is not
// drawn and is left out with its subtree.
void AddWidgets(const SceneObject& object, bool is_root, nlohmann::json& out) {
  // Returning here cuts off the whole subtree, not just this element.
  if (!object.activeInHierarchy()) return;
  // The starting canvas must be exempt, or it would stop at itself and yield nothing.
  if (!is_root && object.GetComponent<Canvas>() != nullptr) return;
  out.push_back(WidgetJson(object));
  for (const auto& child : object.children()) AddWidgets(*child, false, out);
}

}  // namespace

void StateDump::AddSection(std::string key, Section section) {
  // Erasing first keeps keys unique, which lets MakeSection stop at its first match. A replaced
  // section moves to the end: adding a, b, a leaves b, a.
  std::erase_if(sections_, [&](const auto& s) { return s.first == key; });
  sections_.emplace_back(std::move(key), std::move(section));
}

void StateDump::AddObjectFields(ObjectFields fields) {
  object_fields_.push_back(std::move(fields));
}

nlohmann::json StateDump::MakeSection(const Scene& scene, std::string_view key) const {
  for (const auto& [name, section] : sections_) {
    if (name == key) return section(scene);
  }
  return nullptr;
}

nlohmann::json StateDump::Make(const Scene& scene) const {
  nlohmann::json dump = nlohmann::json::object();
  dump["frame"] = scene.time().frame;
  dump["time"] = scene.time().time;
  // Created as an array so that a scene without matching objects gives [] and not null.
  nlohmann::json objects = nlohmann::json::array();
  const Camera* camera = Camera::Main(scene);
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
    // Where the object is drawn, so a test can look at its pixels or tap it.
    if (camera != nullptr) {
      // Without a main camera the entry simply has no "screen" key.
      const Vec3 at = camera->WorldToScreen(p);
      entry["screen"] = {at.x, at.y};
    }
    // Callbacks run in the order they were added, after the common fields, so a later one sees and
    // can overwrite what is already there.
    for (const ObjectFields& fields : object_fields_) fields(*object, entry);
    objects.push_back(std::move(entry));
  }
  dump["objects"] = std::move(objects);
  nlohmann::json widgets = nlohmann::json::array();
  for (const Canvas* canvas : Canvas::InDrawingOrder(scene)) {
    AddWidgets(canvas->object(), true, widgets);
  }
  dump["widgets"] = std::move(widgets);
  // Sections are assigned last, so one registered under a built-in key such as "objects" replaces
  // that part of the dump.
  for (const auto& [key, section] : sections_) dump[key] = section(scene);
  return dump;
}

}  // namespace engine
