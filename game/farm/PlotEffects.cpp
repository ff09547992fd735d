/*
 * Turns the game's build and collect events into squashes and puffs. The handlers start entries in
 * two lists and switch the component on; OnFrame ages both lists, drops what has finished and
 * switches the component off once both are empty. Objects of finished pieces are parked in spare_
 * for the next puff. Nothing plays until the game-loaded event has arrived.
 */
#include "game/farm/PlotEffects.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/AnimationSwitch.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Buildable.hpp"

namespace farm {

namespace {

constexpr float kPi = 3.14159265f;
// Plot units a second: how fast the pieces of a puff leave, and how they fall back.
constexpr float kPieceSpeed = 1.6f;
constexpr float kPieceLift = 1.4f;
constexpr float kGravity = 3.2f;

}  // namespace

// With depth 0.22 the picture starts at (1.22, 0.78), passes (1, 1) at t = 0.2 and is narrow and
// tall, about (0.92, 1.08), at t = 0.4.
engine::Vec2 PlotEffects::SquashAt(float t, float depth) {
  const float left = 1 - engine::Clamp01(t);
  // Wide and low as it lands, then a smaller spring the other way, settling at (1, 1).
  const float s = depth * std::cos(2.5f * kPi * engine::Clamp01(t)) * left * left;
  return {1 + s, 1 - s};
}

void PlotEffects::OnFirstFrame() {
  events_.Add(EventsManager::onBuilded, this, &PlotEffects::OnBuilded);
  events_.Add(EventsManager::onCollected, this, &PlotEffects::OnCollected);
  events_.Add(EventsManager::GameLoadedHandler, this, &PlotEffects::OnGameLoaded);
  SetEnabled(false);
}

void PlotEffects::OnDestroyed() {
  events_.Clear();
}

void PlotEffects::OnGameLoaded() {
  loaded_ = true;
}

// Objects rebuilt from the save are put down before the game has loaded, with no effect.
void PlotEffects::OnBuilded(Buildable* buildable) {
  if (buildable == nullptr || !loaded_) return;
  Squash(*buildable);
  Puff(buildable->transform().position(), dust.get());
}

void PlotEffects::OnCollected(Buildable* buildable) {
  if (buildable == nullptr || !loaded_) return;
  const bool crop = buildable->type() == Buildable::Type::Plant;
  Puff(buildable->transform().position(), crop ? leaf.get() : dust.get());
  // A harvested crop leaves the plot; whatever stays bounces.
  if (!crop) Squash(*buildable);
}

void PlotEffects::Squash(Buildable& buildable) {
  if (engine::AnimationsSkipped(scene())) return;
  engine::SpriteRenderer* renderer = buildable.spriteRenderer();
  if (renderer == nullptr) return;
  // A renderer keeps one entry at most: a new squash restarts the old one, as two would write
  // different scales each frame.
  std::erase_if(squashes_, [renderer](const Squashing& s) { return s.renderer.get() == renderer; });
  squashes_.push_back({engine::Ref<engine::SpriteRenderer>(*renderer), 0});
  renderer->SetDrawScale(SquashAt(0, squashDepth));
  SetEnabled(true);
}

void PlotEffects::Puff(engine::Vec3 at, const engine::Sprite* piece) {
  if (piece == nullptr || puffPieces <= 0 || engine::AnimationsSkipped(scene())) return;
  for (std::int32_t i = 0; i < puffPieces; ++i) {
    engine::SceneObject* object = nullptr;
    // A parked object may have been destroyed meanwhile, so null handles are thrown away until a
    // live one turns up.
    while (object == nullptr && !spare_.empty()) {
      object = spare_.back().get();
      spare_.pop_back();
    }
    if (object == nullptr) {
      object = &scene().CreateObject("PuffPiece", &this->object());
      object->AddComponent<engine::SpriteRenderer>();
    }
    auto* renderer = object->GetComponent<engine::SpriteRenderer>();
    renderer->SetSprite(piece);
    renderer->SetSortingOrder(sortingOrder);
    // A reused piece ended its last flight fully transparent.
    renderer->SetColor(engine::Color::White());
    object->SetActive(true);
    // Spread round the object, a little more to the sides than up and down (the plot is seen
    // from above at a slant).
    const float angle = 2 * kPi * (static_cast<float>(i) + 0.35f) / static_cast<float>(puffPieces);
    // Speeds cycle through 1.2, 1.6 and 2.0, so the pieces don't form an even ring.
    const float speed = kPieceSpeed * (0.75f + 0.25f * static_cast<float>(i % 3));
    const engine::Vec3 from{at.x, at.y + 0.25f, at.z};
    object->transform().SetPosition(from);
    // The lift outweighs any downward aim: even at speed 2.0 straight down, a piece starts at 1.4
    // - 1.2 = 0.2 upwards.
    pieces_.push_back({engine::Ref<engine::SceneObject>(*object),
                       from,
                       {std::cos(angle) * speed, std::sin(angle) * speed * 0.6f + kPieceLift},
                       (i % 2 == 0 ? 1.0f : -1.0f),
                       0});
  }
  SetEnabled(true);
}

void PlotEffects::OnFrame() {
  const float delta = scene().delta();
  for (Squashing& s : squashes_) {
    s.elapsed += delta;
    if (engine::SpriteRenderer* renderer = s.renderer.get()) {
      // A squashTime of zero or less counts as finished, which also avoids the division.
      const float t = squashTime > 0 ? s.elapsed / squashTime : 1;
      renderer->SetDrawScale(t >= 1 ? engine::Vec2{1, 1} : SquashAt(t, squashDepth));
    }
  }
  // Runs after the loop above, so a finished squash has already had its scale put back to (1, 1).
  std::erase_if(squashes_,
                [this](const Squashing& s) { return !s.renderer || s.elapsed >= squashTime; });

  for (Piece& p : pieces_) {
    p.elapsed += delta;
    engine::SceneObject* object = p.object.get();
    if (object == nullptr) continue;
    const float t = p.elapsed;
    // Worked out from the start point and total time, not added up per frame, so the path doesn't
    // depend on the frame rate.
    object->transform().SetPosition({p.from.x + p.velocity.x * t,
                                     p.from.y + p.velocity.y * t - 0.5f * kGravity * t * t,
                                     p.from.z});
    // Falls from 1 to 0 over the flight, fading the piece while it grows from 0.7 to 1.2.
    const float left = puffTime > 0 ? 1 - engine::Clamp01(t / puffTime) : 0;
    if (auto* renderer = object->GetComponent<engine::SpriteRenderer>()) {
      renderer->SetColor({1, 1, 1, left});
      const float grow = 0.7f + 0.5f * (1 - left);
      renderer->SetDrawScale({grow, grow});
      renderer->SetFlipX(p.spin < 0);
    }
  }
  // The predicate also parks the objects, which works because it runs once for each piece; a piece
  // whose object is gone is simply dropped.
  std::erase_if(pieces_, [this](const Piece& p) {
    if (p.object && p.elapsed < puffTime) return false;
    if (engine::SceneObject* object = p.object.get()) {
      object->SetActive(false);
      spare_.push_back(p.object);
    }
    return true;
  });
  if (!Playing()) SetEnabled(false);
}

}  // namespace farm
