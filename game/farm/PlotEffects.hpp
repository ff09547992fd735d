// Short animations on the plot that show what the player did: an object put down on the plot
// lands with a squash (its picture stretched wide and springing back, never the object itself)
// and a puff of dust; a harvested crop bursts into leaves, a collected animal or building
// gives a puff of dust and a squash. All of it runs on frame time and ends in well under a
// second; with nothing playing it is switched off and costs a frame nothing.
#pragma once

#include <vector>

#include "engine/assets/AssetRef.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Vector.hpp"
#include "game/core/EventSubscriptions.hpp"

namespace engine {
class SpriteRenderer;
}

namespace farm {

class Buildable;

class PlotEffects : public engine::ComponentOf<PlotEffects> {
 public:
  static constexpr const char* kTypeName = "PlotEffects";

  engine::AssetRef<const engine::Sprite> leaf;
  engine::AssetRef<const engine::Sprite> dust;
  float squashTime = 0.32f;
  // How much wider (and lower) the picture is at the start of a squash.
  float squashDepth = 0.22f;
  float puffTime = 0.55f;
  std::int32_t puffPieces = 7;
  // Above the objects of the plot.
  std::int32_t sortingOrder = 45;

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

  // The effects of a placement and of a collect (the game's events bring them here).
  void Squash(Buildable& buildable);
  void Puff(engine::Vec3 at, const engine::Sprite* piece);

  std::size_t squashesPlaying() const { return squashes_.size(); }
  std::size_t piecesFlying() const { return pieces_.size(); }

  // The stretch of a squash `t` of the way through (1 at either end: (1, 1)).
  static engine::Vec2 SquashAt(float t, float depth);

  template <class V>
  void Fields(V& v) {
    v("leaf", leaf);
    v("dust", dust);
    v("squashTime", squashTime);
    v("squashDepth", squashDepth);
    v("puffTime", puffTime);
    v("puffPieces", puffPieces);
    v("sortingOrder", sortingOrder);
  }

 private:
  void OnBuilded(Buildable* buildable);
  void OnCollected(Buildable* buildable);
  void OnGameLoaded();
  bool Playing() const { return !squashes_.empty() || !pieces_.empty(); }

  struct Squashing {
    engine::Ref<engine::SpriteRenderer> renderer;
    float elapsed = 0;
  };
  struct Piece {
    engine::Ref<engine::SceneObject> object;
    engine::Vec3 from{};
    engine::Vec2 velocity{};
    float spin = 0;
    float elapsed = 0;
  };
  std::vector<Squashing> squashes_;
  std::vector<Piece> pieces_;
  std::vector<engine::Ref<engine::SceneObject>> spare_;
  bool loaded_ = false;
  EventSubscriptions events_;
};

}  // namespace farm
