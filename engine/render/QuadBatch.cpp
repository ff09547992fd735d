/*
 * Builds vertex and index lists out of rectangles and submits them in runs. Add compares each
 * rectangle's state with that of the run collected so far and flushes before the two would mix;
 * Flush applies the run's state to the device, draws both lists and empties them. A new clip is
 * only noted in next_ and reaches the device with the rectangles added after it.
 */
#include "engine/render/QuadBatch.hpp"

#include <utility>

namespace engine {

void QuadBatch::SetClip(const PixelRect* clip) {
  next_.clipped = clip != nullptr;
  next_.clip = clip != nullptr ? *clip : PixelRect{};
}

void QuadBatch::Add(const Quad& quad) {
  State state = next_;
  state.texture = quad.texture;
  state.blend = quad.blend;
  // This flush must come before pending_ is overwritten, since Flush draws the collected vertices
  // with pending_.
  if (!vertices_.empty() && !(state == pending_)) Flush();
  pending_ = state;

  float u0 = 0;
  float v0 = 0;
  float u1 = 1;
  float v1 = 1;
  if (quad.texture != nullptr) {
    const float w = static_cast<float>(quad.width);
    const float h = static_cast<float>(quad.height);
    // Source pixels become fractions of the texture: x 16 and w 16 in a width of 64 give u from
    // 0.25 to 0.5.
    u0 = static_cast<float>(quad.source.x) / w;
    v0 = static_cast<float>(quad.source.y) / h;
    u1 = static_cast<float>(quad.source.x + quad.source.w) / w;
    v1 = static_cast<float>(quad.source.y + quad.source.h) / h;
  }
  if (quad.flipX) std::swap(u0, u1);
  if (quad.flipY) std::swap(v0, v1);
  const float left = quad.dest.x;
  const float top = quad.dest.y;
  const float right = quad.dest.x + quad.dest.w;
  const float bottom = quad.dest.y + quad.dest.h;
  const int first = static_cast<int>(vertices_.size());
  // Corners in the order SDL's own rectangles use: top left, top right, bottom right, bottom
  // left, split along the diagonal from top left.
  vertices_.push_back({{left, top}, quad.color, {u0, v0}});
  vertices_.push_back({{right, top}, quad.color, {u1, v0}});
  vertices_.push_back({{right, bottom}, quad.color, {u1, v1}});
  vertices_.push_back({{left, bottom}, quad.color, {u0, v1}});
  // Two triangles share corners 0 and 2. For a run's second rectangle first is 4, which gives 4,
  // 5, 6 and 4, 6, 7.
  for (int corner : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + corner);
}

void QuadBatch::ApplyToDevice(const State& state) {
  const bool same_clip =
      device_known_ && device_clipped_ == state.clipped &&
      (!state.clipped || (device_clip_.x == state.clip.x && device_clip_.y == state.clip.y &&
                          device_clip_.w == state.clip.w && device_clip_.h == state.clip.h));
  if (!same_clip) {
    const SDL_Rect r{state.clip.x, state.clip.y, state.clip.w, state.clip.h};
    SDL_RenderSetClipRect(device_, state.clipped ? &r : nullptr);
    device_known_ = true;
    device_clipped_ = state.clipped;
    device_clip_ = state.clip;
  }
  if (state.texture != nullptr) {
    SDL_SetTextureBlendMode(state.texture, state.blend);
  } else {
    SDL_SetRenderDrawBlendMode(device_, state.blend);
  }
}

void QuadBatch::Flush() {
  if (vertices_.empty()) return;
  ApplyToDevice(pending_);
  SDL_RenderGeometry(device_, pending_.texture, vertices_.data(),
                     static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  ++submissions_;
  quads_ += vertices_.size() / 4;
  vertices_.clear();
  indices_.clear();
}

void QuadBatch::ForgetDevice() {
  Flush();
  // Cleared after the flush, because ApplyToDevice may set it again during that flush.
  device_known_ = false;
}

}  // namespace engine
