// Test helpers for crops: a crop template as the editor authors it (a collider, the crop and
// one renderer per stage), and which stage a crop shows.
#pragma once

#include <memory>
#include <string>

#include "engine/physics/Collider.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/SceneObject.hpp"
#include "game/farm/Plant.hpp"

namespace farm {

enum class Stage { Seeds, Sprout, Mature, Dry, Mixed };

inline std::unique_ptr<engine::SceneObject> MakeCropTemplate(std::string name) {
  auto root = std::make_unique<engine::SceneObject>(std::move(name));
  root->AddComponent<engine::Collider>();
  auto& plant = root->AddComponent<Plant>();
  plant.SeedsSR = &root->CreateChild("Seeds").AddComponent<engine::SpriteRenderer>();
  plant.SproutSR = &root->CreateChild("Sprout").AddComponent<engine::SpriteRenderer>();
  plant.MatureSR = &root->CreateChild("Mature").AddComponent<engine::SpriteRenderer>();
  plant.DrySR = &root->CreateChild("Dry").AddComponent<engine::SpriteRenderer>();
  return root;
}

// The one stage whose renderer is on and which `spriteRenderer` names; Mixed otherwise.
inline Stage Shown(const Plant& crop) {
  const engine::SpriteRenderer* renderers[] = {crop.SeedsSR.get(), crop.SproutSR.get(),
                                               crop.MatureSR.get(), crop.DrySR.get()};
  int on = -1;
  for (int i = 0; i < 4; ++i) {
    if (!renderers[i]->enabled()) continue;
    if (on != -1) return Stage::Mixed;
    on = i;
  }
  if (on == -1 || renderers[on] != crop.spriteRenderer()) return Stage::Mixed;
  return static_cast<Stage>(on);
}

}  // namespace farm
