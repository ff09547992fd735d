#include "game/farm/ReadyMark.hpp"

#include "engine/assets/Catalogue.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "game/farm/Buildable.hpp"
#include "game/farm/MarkHop.hpp"

namespace farm {

namespace {

constexpr const char* kSprite = "ready_mark_plot";
// Above every object of the plot, below the one being dragged.
constexpr int kSortingOrder = 40;
// Gap between the top of the object's picture and the mark, plot units.
constexpr float kGap = 0.05f;

engine::SceneObject* FindMark(engine::SceneObject& object) {
  for (const auto& child : object.children()) {
    if (child->name() == kReadyMarkName) return child.get();
  }
  return nullptr;
}

// Plot units from the object's position up to the top of its picture.
float PictureTop(const Buildable& buildable) {
  const engine::SpriteRenderer* renderer = buildable.spriteRenderer();
  const engine::Sprite* sprite = renderer != nullptr ? renderer->sprite() : nullptr;
  if (sprite == nullptr) return 1.0f;
  return (1.0f - sprite->pivot().y) * sprite->size().y;
}

}  // namespace

void ShowReadyMark(Buildable& buildable, bool ready) {
  // Decorations and trees count as ready from the start, and a bed has nothing to collect.
  const Buildable::Type type = buildable.type();
  if (type != Buildable::Type::Plant && type != Buildable::Type::Building &&
      type != Buildable::Type::Animal) {
    return;
  }
  engine::SceneObject& object = buildable.object();
  engine::SceneObject* mark = FindMark(object);
  if (mark == nullptr) {
    if (!ready) return;
    const engine::Catalogue* catalogue = buildable.scene().Service<engine::Catalogue>();
    const engine::Sprite* sprite =
        catalogue != nullptr ? catalogue->Find<engine::Sprite>(kSprite) : nullptr;
    if (sprite == nullptr) return;
    mark = &buildable.scene().CreateObject(kReadyMarkName, &object);
    mark->transform().SetLocalPosition({0, PictureTop(buildable) + kGap, 0});
    auto& renderer = mark->AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetSortingOrder(kSortingOrder);
    mark->AddComponent<MarkHop>();
  }
  mark->SetActive(ready);
}

}  // namespace farm
