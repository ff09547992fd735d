// Small pictures and lines of text on the pages of an atlas: places never overlap, pages whose
// pictures are all given back are used again, and what is drawn from a page looks exactly as
// what is drawn from a texture of its own (read back from the device).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FontCache.hpp"
#include "engine/render/Painter.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureAtlas.hpp"
#include "engine/render/TextureCache.hpp"
#include "tests/engine/render/DeviceFixture.hpp"

namespace engine {
namespace {

// A picture whose every pixel tells where it is and which picture it belongs to.
SDL_Surface* Pattern(int w, int h, int seed) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < w; ++x) {
      row[x] = 0xFF000000u | static_cast<Uint32>((x * 7 + seed * 40) & 0xFF) << 16 |
               static_cast<Uint32>((y * 11 + seed) & 0xFF) << 8 | static_cast<Uint32>(seed * 30);
    }
  }
  return surface;
}

std::uint32_t PixelOf(const SDL_Surface* surface, int x, int y) {
  const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
  return reinterpret_cast<const Uint32*>(row)[x] & 0xFFFFFFu;
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class Atlas : public testing::DeviceFixture {};

TEST_F(Atlas, PicturesGetPlacesOfTheirOwnAndKeepTheirPixels) {
  TextureAtlas atlas(device(), 128, 2);
  struct Put {
    SDL_Surface* pixels;
    TextureAtlas::Region region;
  };
  std::vector<Put> puts;
  const int sizes[][2] = {{30, 12}, {30, 12}, {50, 20}, {12, 30}, {60, 12}};
  for (int i = 0; i < 5; ++i) {
    SDL_Surface* pixels = Pattern(sizes[i][0], sizes[i][1], i + 1);
    const auto region = atlas.Put(*pixels);
    ASSERT_TRUE(region) << i;
    puts.push_back({pixels, *region});
  }
  EXPECT_EQ(atlas.pages(), 1u);
  for (std::size_t i = 0; i < puts.size(); ++i) {
    const TextureAtlas::Region& r = puts[i].region;
    EXPECT_EQ(r.rect.w, puts[i].pixels->w);
    EXPECT_EQ(r.rect.h, puts[i].pixels->h);
    // With its repeated edge around it, no place touches another.
    const PixelRect padded{r.rect.x - 1, r.rect.y - 1, r.rect.w + 2, r.rect.h + 2};
    for (std::size_t j = i + 1; j < puts.size(); ++j) {
      const PixelRect& o = puts[j].region.rect;
      EXPECT_FALSE(Overlap(padded, {o.x - 1, o.y - 1, o.w + 2, o.h + 2})) << i << " and " << j;
    }
  }
  // Each drawn back from its page, pixel for pixel.
  for (const Put& put : puts) {
    ClearFrame();
    const SDL_Rect source{put.region.rect.x, put.region.rect.y, put.region.rect.w,
                          put.region.rect.h};
    const SDL_Rect dest{0, 0, put.region.rect.w, put.region.rect.h};
    SDL_RenderCopy(&device(), put.region.texture, &source, &dest);
    SDL_RenderFlush(&device());
    for (int y = 0; y < dest.h; ++y) {
      for (int x = 0; x < dest.w; ++x) {
        ASSERT_EQ(At(x, y), PixelOf(put.pixels, x, y)) << x << "," << y;
      }
    }
  }
  for (const Put& put : puts) SDL_FreeSurface(put.pixels);
}

TEST_F(Atlas, APageWhosePicturesAreAllGivenBackIsUsedAgainAndFullPagesRefuse) {
  TextureAtlas atlas(device(), 64, 2);
  SDL_Surface* big = Pattern(62, 62, 1);  // a page each, with its edge
  const auto first = atlas.Put(*big);
  const auto second = atlas.Put(*big);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->page, second->page);
  EXPECT_FALSE(atlas.Put(*big)) << "both pages allowed are full";
  SDL_Surface* huge = Pattern(63, 10, 2);
  EXPECT_FALSE(atlas.Put(*huge)) << "larger than a page takes";
  // Everything on the first page given back: the next picture goes there, at its start.
  atlas.Release(*first);
  EXPECT_EQ(atlas.pictures(first->page), 0u);
  const auto again = atlas.Put(*big);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->page, first->page);
  EXPECT_EQ(again->rect.x, first->rect.x);
  EXPECT_EQ(again->rect.y, first->rect.y);
  EXPECT_EQ(atlas.pages(), 2u);
  SDL_FreeSurface(big);
  SDL_FreeSurface(huge);
}

// The painter of a graphics device, drawing on the test's device; with or without an atlas.
class DevicePainter {
 public:
  DevicePainter(SDL_Renderer& device, FontCache& fonts, bool with_atlas)
      : atlas_(with_atlas ? std::make_unique<TextureAtlas>(device) : nullptr),
        textures_(device, atlas_.get()),
        painter_(device, false, textures_, fonts, atlas_.get()) {}
  Painter& painter() { return painter_; }
  const TextureAtlas* atlas() const { return atlas_.get(); }

 private:
  std::unique_ptr<TextureAtlas> atlas_;
  TextureCache textures_;
  Painter painter_;
};

class AtlasDrawing : public testing::DeviceFixture {
 protected:
  // The frame `draw` makes, as 0xRRGGBB pixels.
  template <typename Draw>
  std::vector<std::uint32_t> Frame(DevicePainter& p, Draw draw) {
    p.painter().BeginFrame();
    p.painter().Clear({0.1f, 0.2f, 0.3f, 1});
    draw(p.painter());
    p.painter().EndFrame();
    SDL_RenderFlush(&device());
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) pixels.push_back(At(x, y));
    }
    return pixels;
  }
  static long Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    long differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i] ? 1 : 0;
    return differing;
  }

  FontCache fonts;
};

TEST_F(AtlasDrawing, ALineOrAPictureFromAPageLooksAsOneDrawnFromItsOwnTexture) {
  ASSERT_NE(fonts.Get(30), nullptr);
  DevicePainter paged(device(), fonts, true);
  DevicePainter alone(device(), fonts, false);
  auto icon = Texture::Solid("icon", 16, 16, 0xFFFFFFFFu);
  // A picture with an edge of its own colour: scaled, only its own pixels may show.
  SDL_Surface* pattern = Pattern(24, 20, 3);
  Texture picture("picture", pattern);
  const auto draw = [&](const std::string& counter) {
    return [&, counter](Painter& p) {
      p.DrawText(counter, {10, 10, 120, 40},
                 {.size = 30, .color = {1, 0.85f, 0.25f, 1}, .vertical = VerticalAlign::Middle});
      p.DrawText("Опыт:", {10, 50, 120, 40}, {.size = 20, .color = Color::White()});
      p.DrawTexture(*icon, {}, {130, 10, 30, 30}, {0.5f, 1, 0.5f, 0.75f});
      p.DrawTexture(picture, {}, {140, 50, 37, 29});
      p.DrawTexture(picture, {}, {165, 10, 17, 13}, Color::White(), true);
    };
  };
  const std::vector<std::uint32_t> from_page = Frame(paged, draw("325"));
  const std::vector<std::uint32_t> on_its_own = Frame(alone, draw("325"));
  ASSERT_NE(paged.atlas(), nullptr);
  EXPECT_EQ(paged.atlas()->pages(), 1u);
  EXPECT_EQ(paged.painter().deviceSubmissions(), 1u) << "texts and pictures in one run";
  EXPECT_EQ(Differing(from_page, on_its_own), 0);

  // The counter ticks up: its new line shows, as it would from a texture of its own.
  const std::vector<std::uint32_t> ticked = Frame(paged, draw("326"));
  EXPECT_GT(Differing(ticked, from_page), 0);
  EXPECT_EQ(Differing(ticked, Frame(alone, draw("326"))), 0);
  EXPECT_EQ(paged.atlas()->pictures(0), 5u) << "the old line stays a while beside the new";
}

}  // namespace
}  // namespace engine
