// The graphics device's rectangles handed over in runs: a run ends where the texture, the blend
// mode or the clip changes, and the rectangles are drawn in the order they were added.
#include <vector>

#include "engine/render/QuadBatch.hpp"
#include "tests/engine/render/DeviceFixture.hpp"

namespace engine {
namespace {

class Batching : public testing::DeviceFixture {
 protected:
  Batching() {
    for (SDL_Texture*& texture : textures_) {
      texture =
          SDL_CreateTexture(&device(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
      const std::vector<Uint32> white(16, 0xFFFFFFFFu);
      SDL_UpdateTexture(texture, nullptr, white.data(), 16);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
  }
  ~Batching() override {
    for (SDL_Texture* texture : textures_) SDL_DestroyTexture(texture);
  }

  // A white 4 × 4 texture (0 or 1), or none (-1) for a plain rectangle, tinted.
  QuadBatch::Quad Quad(int texture, SDL_FRect dest, SDL_Color color = {255, 255, 255, 255}) {
    QuadBatch::Quad quad;
    quad.texture = texture >= 0 ? textures_[texture] : nullptr;
    quad.width = 4;
    quad.height = 4;
    quad.source = {0, 0, 4, 4};
    quad.dest = dest;
    quad.color = color;
    return quad;
  }

 private:
  SDL_Texture* textures_[2] = {};
};

TEST_F(Batching, ARunEndsWhereTheTextureTheBlendOrTheClipChanges) {
  const PixelRect clip_a{0, 0, 50, 50};
  const PixelRect clip_b{10, 10, 50, 50};
  struct Step {
    int texture;
    SDL_BlendMode blend;
    const PixelRect* clip;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::uint64_t calls;
  };
  const SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  const Case cases[] = {
      {"one texture", {{0, blend, nullptr}, {0, blend, nullptr}, {0, blend, nullptr}}, 1},
      {"textures taking turns", {{0, blend, nullptr}, {1, blend, nullptr}, {0, blend, nullptr}}, 3},
      {"plain rectangles, then a texture",
       {{-1, blend, nullptr}, {-1, blend, nullptr}, {0, blend, nullptr}},
       2},
      {"a clip, kept", {{0, blend, nullptr}, {0, blend, &clip_a}, {0, blend, &clip_a}}, 2},
      {"another clip", {{0, blend, &clip_a}, {0, blend, &clip_b}, {0, blend, nullptr}}, 3},
      {"another blend",
       {{0, blend, nullptr}, {0, SDL_BLENDMODE_ADD, nullptr}, {0, blend, nullptr}},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuadBatch batch(device());
    for (const Step& step : c.steps) {
      batch.SetClip(step.clip);
      QuadBatch::Quad quad = Quad(step.texture, {20, 20, 10, 10});
      quad.blend = step.blend;
      batch.Add(quad);
    }
    // A change hands over the run before it; the last run waits for the flush.
    EXPECT_EQ(batch.submissions(), c.calls - 1);
    batch.Flush();
    EXPECT_EQ(batch.submissions(), c.calls);
    EXPECT_EQ(batch.quads(), c.steps.size());
    batch.Flush();
    EXPECT_EQ(batch.submissions(), c.calls) << "an empty flush hands over nothing";
  }
}

TEST_F(Batching, RectanglesDrawInTheOrderAddedWithTheirOwnTintsAndClips) {
  ClearFrame();
  QuadBatch batch(device());
  // One run of one texture: red beneath green beneath a half-transparent blue.
  batch.Add(Quad(0, {10, 10, 60, 40}, {255, 0, 0, 255}));
  batch.Add(Quad(0, {30, 20, 60, 40}, {0, 255, 0, 255}));
  batch.Add(Quad(0, {50, 30, 20, 20}, {0, 0, 255, 128}));
  // Then a plain rectangle and the other texture, cut to a clip.
  const PixelRect clip{100, 0, 20, 100};
  batch.SetClip(&clip);
  batch.Add(Quad(-1, {90, 10, 40, 40}, {255, 255, 0, 255}));
  batch.Add(Quad(1, {95, 20, 40, 10}, {255, 255, 255, 255}));
  batch.SetClip(nullptr);
  batch.Add(Quad(0, {150, 60, 10, 10}, {0, 255, 255, 255}));
  batch.Flush();
  SDL_RenderFlush(&device());
  EXPECT_EQ(batch.submissions(), 4u);

  EXPECT_EQ(At(15, 15), 0xFF0000u);
  EXPECT_EQ(At(35, 25), 0x00FF00u);
  const std::uint32_t blended = At(55, 35);  // blue over green, half and half
  EXPECT_NEAR(static_cast<int>((blended >> 8) & 0xFF), 127, 2);
  EXPECT_NEAR(static_cast<int>(blended & 0xFF), 128, 2);
  EXPECT_EQ(At(105, 15), 0xFFFF00u);
  EXPECT_EQ(At(95, 15), 0x000000u) << "left of the clip";
  EXPECT_EQ(At(125, 15), 0x000000u) << "right of the clip";
  EXPECT_EQ(At(110, 25), 0xFFFFFFu) << "the texture over the plain rectangle";
  EXPECT_EQ(At(155, 65), 0x00FFFFu) << "unclipped again";
}

TEST_F(Batching, AMirroredRectangleShowsItsSourceTheOtherWayRound) {
  // A 2 × 1 texture: red on the left, blue on the right.
  SDL_Texture* texture =
      SDL_CreateTexture(&device(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 2, 1);
  const Uint32 pixels[2] = {0xFFFF0000u, 0xFF0000FFu};
  SDL_UpdateTexture(texture, nullptr, pixels, 8);
  ClearFrame();
  QuadBatch batch(device());
  QuadBatch::Quad quad;
  quad.texture = texture;
  quad.width = 2;
  quad.height = 1;
  quad.source = {0, 0, 2, 1};
  quad.dest = {0, 0, 20, 10};
  batch.Add(quad);
  quad.dest = {40, 0, 20, 10};
  quad.flipX = true;
  batch.Add(quad);
  batch.Flush();
  SDL_RenderFlush(&device());
  EXPECT_EQ(At(2, 5), 0xFF0000u);
  EXPECT_EQ(At(17, 5), 0x0000FFu);
  EXPECT_EQ(At(42, 5), 0x0000FFu);
  EXPECT_EQ(At(57, 5), 0xFF0000u);
  SDL_DestroyTexture(texture);
}

}  // namespace
}  // namespace engine
