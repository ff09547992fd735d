// The graphics device's drawing, handed over in few calls: rectangles of textures (and plain
// ones) are collected in drawing order, and each run of rectangles that share a texture, a
// blend mode and a clip goes to the device as one SDL_RenderGeometry call, with each
// rectangle's tint and alpha in its corners' colours. Nothing is reordered: a change of
// texture, blend or clip ends a run, and Flush hands over what is collected (before the
// device is cleared, read or shown).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/ScreenRect.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

class QuadBatch {
 public:
  explicit QuadBatch(SDL_Renderer& device) : device_(&device) {}

  // Part `source` (texture pixels) of `texture` (`width` × `height` pixels) over `dest`,
  // mirrored as asked. No texture: `dest` filled with the colour.
  struct Quad {
    SDL_Texture* texture = nullptr;
    int width = 1;
    int height = 1;
    PixelRect source;
    SDL_FRect dest{};
    SDL_Color color{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    bool flipX = false;
    bool flipY = false;
  };
  void Add(const Quad& quad);
  // The clip of the rectangles added from now on (none: the whole frame).
  void SetClip(const PixelRect* clip);
  // Hands what is collected to the device.
  void Flush();
  // Flushes, and tells the device its clip again at the next flush (someone else set it).
  void ForgetDevice();

  // Calls to the device and rectangles handed over since the batch was made.
  std::uint64_t submissions() const { return submissions_; }
  std::uint64_t quads() const { return quads_; }

 private:
  struct State {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    bool clipped = false;
    PixelRect clip;
    bool operator==(const State& o) const {
      return texture == o.texture && blend == o.blend && clipped == o.clipped &&
             (!clipped || (clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w &&
                           clip.h == o.clip.h));
    }
  };
  void ApplyToDevice(const State& state);

  SDL_Renderer* device_;
  State next_;     // for the rectangles added from now on
  State pending_;  // of the rectangles collected
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  // What the device was last told, so it is not told again.
  bool device_known_ = false;
  bool device_clipped_ = false;
  PixelRect device_clip_;
  std::uint64_t submissions_ = 0;
  std::uint64_t quads_ = 0;
};

}  // namespace engine
