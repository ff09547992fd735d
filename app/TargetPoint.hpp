// Where a script's "target" lies on the screen: the first active scene object whose path ends
// with the name (Scene::FindActive); the centre of a widget's rectangle as laid out now, or a
// scene object's position through the main camera.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/Vector.hpp"

namespace engine {
class Scene;
}

namespace farm::app {

struct TargetPoint {
  std::optional<engine::Vec2> point;
  std::string error;  // why there is none
};

TargetPoint FindTargetPoint(const engine::Scene& scene, const std::string& name);

}  // namespace farm::app
