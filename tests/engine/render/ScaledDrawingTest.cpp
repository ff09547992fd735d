// Textures are scaled once to the size they are drawn at: the copies must follow the zoom, the
// object's scale and mirroring, and a frame drawn from copies must look like one drawn by
// scaling every blit.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/ScaledTextureCache.hpp"
#include "tests/engine/render/RenderFixture.hpp"

namespace engine {
namespace {

constexpr std::uint32_t kRed = 0xD02020;
constexpr std::uint32_t kBlue = 0x2040E0;

class ScaledDrawing : public testing::RenderFixture {
 protected:
  // 2 × 1 plot units (20 × 10 texture pixels): red on the left half, blue on the right.
  ScaledDrawing() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, 10, 10};
    SDL_Rect right{10, 0, 10, 10};
    SDL_FillRect(s, &left, 0xFF000000u | kRed);
    SDL_FillRect(s, &right, 0xFF000000u | kBlue);
    halves = Sprite::WholeTexture(std::make_shared<Texture>("halves", s), 10);
  }
  std::vector<std::uint32_t> Frame() {
    renderer.DrawFrame(scene);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 200; ++x) pixels.push_back(renderer.PixelAt(x, y));
    }
    return pixels;
  }
  std::shared_ptr<Sprite> halves;
};

TEST_F(ScaledDrawing, ZoomRescalesTheCopiesAndComingBackDrawsTheSamePicture) {
  Place("halves", halves, {0, 0, 0});
  const std::vector<std::uint32_t> unzoomed = Frame();
  // Whatever the zoom, the sprite spans one plot unit either side of its centre.
  for (const float orthographic_size : {2.5f, 7.5f, 5.0f}) {
    SCOPED_TRACE(orthographic_size);
    camera->orthographicSize = orthographic_size;
    Frame();
    EXPECT_EQ(At(-0.8f, 0), kRed);
    EXPECT_EQ(At(0.8f, 0), kBlue);
    EXPECT_EQ(At(-1.3f, 0), testing::kBackground);
    EXPECT_EQ(At(1.3f, 0), testing::kBackground);
  }
  EXPECT_EQ(Frame(), unzoomed);
  // The copies at the sizes left are kept a while: coming back to one scales nothing again.
  const std::size_t made = renderer.scaledTextures().made();
  EXPECT_EQ(made, 2u) << "none at the texture's own size";
  camera->orthographicSize = 2.5f;
  Frame();
  EXPECT_EQ(renderer.scaledTextures().made(), made);
  // ... and once no frame has drawn them for a while, only the size drawn now is left.
  camera->orthographicSize = 5.0f;
  for (std::uint64_t i = 0; i <= ScaledTextureCache::kKeepFrames; ++i) {
    renderer.Invalidate();
    Frame();
  }
  EXPECT_EQ(renderer.scaledTextures().size(), 0u);
  EXPECT_EQ(Frame(), unzoomed);
}

TEST_F(ScaledDrawing, CopiesLeftUndrawnAreKeptWithinTheSpareBytes) {
  SpriteRenderer& grower = Place("grower", halves, {0, 0, 0});
  // A small picture through 30 sizes (a reward popping up): every size is still there.
  for (int i = 1; i <= 30; ++i) {
    grower.transform().SetLocalScale({1.0f + 0.1f * static_cast<float>(i), 1, 1});
    Frame();
  }
  EXPECT_EQ(renderer.scaledTextures().size(), 30u);
  // A picture of 600 x 300 pixels and more (720 KB a copy) through 20 sizes: the copies left
  // behind come to no more than the spare bytes.
  for (int i = 0; i < 20; ++i) {
    const float scale = 30.0f + static_cast<float>(i);
    grower.transform().SetLocalScale({scale, scale, 1});
    Frame();
  }
  EXPECT_EQ(renderer.scaledTextures().made(), 50u);
  EXPECT_LE(renderer.scaledTextures().size(), 1 + ScaledTextureCache::kSpareBytes / (720u << 10));
  EXPECT_GE(renderer.scaledTextures().size(), 2u) << "the last sizes before are kept";
}

TEST_F(ScaledDrawing, EachSizeIsScaledOnceWhileItKeepsBeingDrawn) {
  SpriteRenderer& big = Place("big", halves, {-4, 0, 0});
  big.transform().SetLocalScale({2, 2, 1});
  Place("also big", halves, {4, 0, 0}).transform().SetLocalScale({2, 2, 1});
  Frame();
  EXPECT_EQ(renderer.scaledTextures().made(), 1u) << "two sprites of one size share a copy";
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(renderer.scaledTextures().made(), 1u);
  // The object grows: a copy at the new size replaces the old one.
  big.transform().SetLocalScale({3, 3, 1});
  Frame();
  EXPECT_EQ(renderer.scaledTextures().made(), 2u);
  EXPECT_EQ(renderer.scaledTextures().size(), 2u);
  EXPECT_EQ(At(-4 - 2.5f, 0), kRed) << "drawn at its new size";
  EXPECT_EQ(At(-4 + 2.5f, 0), kBlue);
}

TEST_F(ScaledDrawing, MirroredAndPlainDrawingsOfOneSizeKeepTheirOwnCopies) {
  Place("plain", halves, {-4, 0, 0}).transform().SetLocalScale({2, 2, 1});
  Place("mirrored", halves, {4, 0, 0}).transform().SetLocalScale({-2, 2, 1});
  Frame();
  EXPECT_EQ(At(-4 - 1.5f, 0), kRed);
  EXPECT_EQ(At(-4 + 1.5f, 0), kBlue);
  EXPECT_EQ(At(4 - 1.5f, 0), kBlue);
  EXPECT_EQ(At(4 + 1.5f, 0), kRed);
}

TEST_F(ScaledDrawing, EachTintIsMultipliedIntoACopyOnce) {
  SpriteRenderer& reddened = Place("reddened", halves, {-4, 0, 0});
  reddened.SetColor({1, 0, 0, 1});
  Place("darkened", halves, {4, 0, 0}).SetColor({0.5f, 0.5f, 0.5f, 1});
  Frame();
  EXPECT_EQ(renderer.scaledTextures().made(), 2u) << "one copy per tint, at the texture's size";
  for (int i = 0; i < 5; ++i) {
    renderer.Invalidate();
    Frame();
  }
  EXPECT_EQ(renderer.scaledTextures().made(), 2u);
  EXPECT_EQ(At(-4.5f, 0), kRed & 0xFF0000u);
  EXPECT_EQ(At(-3.5f, 0), kBlue & 0xFF0000u);
  const std::uint32_t half = At(4.5f, 0);
  EXPECT_NEAR(static_cast<int>(half & 0xFF), (kBlue & 0xFF) / 2, 1);
  // A faded tint keeps the copy of its colour and fades it as it draws.
  reddened.SetColor({1, 0, 0, 0.5f});
  Frame();
  EXPECT_EQ(renderer.scaledTextures().made(), 2u);
}

}  // namespace
}  // namespace engine
