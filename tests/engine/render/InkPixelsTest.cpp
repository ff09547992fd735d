// A cached picture's ink and a text line composed with its shadow, on small surfaces whose
// pixels are known.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/render/InkPixels.hpp"

namespace engine {
namespace {

struct FreeSurface {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, FreeSurface>;

SurfacePtr Blank(int w, int h) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(s.get(), nullptr, 0);
  return s;
}

std::uint32_t& Pixel(SDL_Surface& s, int x, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch)[x];
}

int Channel(std::uint32_t pixel, int shift) {
  return static_cast<int>((pixel >> shift) & 0xFF);
}

TEST(InkPixels, InkBoundsHoldEveryPixelThatIsNotWhollyTransparent) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> inked;  // pixels given some alpha
    PixelRect expected;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one pixel", {{3, 2}}, {3, 2, 1, 1}},
      {"the corners", {{0, 0}, {9, 5}}, {0, 0, 10, 6}},
      {"a row's ends on different rows", {{2, 1}, {7, 4}, {4, 3}}, {2, 1, 6, 4}},
  };
  for (const Case& c : cases) {
    SurfacePtr s = Blank(10, 6);
    // Colour without alpha is no ink.
    Pixel(*s, 5, 5) = 0x00FFFFFFu;
    for (const auto& [x, y] : c.inked) Pixel(*s, x, y) = 0x01000000u;
    const PixelRect ink = InkBounds(*s);
    EXPECT_EQ(ink.x, c.expected.x) << c.what;
    EXPECT_EQ(ink.y, c.expected.y) << c.what;
    EXPECT_EQ(ink.w, c.expected.w) << c.what;
    EXPECT_EQ(ink.h, c.expected.h) << c.what;
  }
}

// Shadow then letters blended by "over": where both cover a pixel, the letters' coverage hides
// that share of the shadow.
TEST(InkPixels, AShadowIsComposedBeneathTheLettersAsTwoBlendsWouldLeaveThem) {
  struct Case {
    int dx, dy;
    std::uint8_t letter;   // coverage of the one inked pixel
    std::uint32_t shadow;  // 0xAARRGGBB
  };
  const Case cases[] = {
      {2, 1, 255, 0xFF000000u},
      {-1, 2, 128, 0xBF2E1A05u},
      {1, -1, 64, 0x80FFFFFFu},
  };
  const std::uint32_t text = 0xFFDB40u;
  for (const Case& c : cases) {
    // Two inked pixels a pixel apart, so the shadow of one falls on the other when moved so.
    SurfacePtr glyphs = Blank(6, 5);
    Pixel(*glyphs, 2, 2) = (static_cast<std::uint32_t>(c.letter) << 24) | text;
    Pixel(*glyphs, 2 + c.dx, 2 + c.dy) = (static_cast<std::uint32_t>(c.letter) << 24) | text;
    SurfacePtr out(WithShadow(*glyphs, text, c.shadow, c.dx, c.dy));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->w, 6 + std::abs(c.dx));
    EXPECT_EQ(out->h, 5 + std::abs(c.dy));
    const int ox = std::max(0, -c.dx);
    const int oy = std::max(0, -c.dy);
    const double l = c.letter / 255.0;
    const double s = l * Channel(c.shadow, 24) / 255.0;
    // The first pixel has only letters, the one moved by the offset letters over the shadow,
    // and the one moved twice only shadow.
    const std::uint32_t only_letter = Pixel(*out, ox + 2, oy + 2);
    const std::uint32_t both = Pixel(*out, ox + 2 + c.dx, oy + 2 + c.dy);
    const std::uint32_t only_shadow = Pixel(*out, ox + 2 + 2 * c.dx, oy + 2 + 2 * c.dy);
    EXPECT_EQ(Channel(only_letter, 24), c.letter);
    EXPECT_EQ(only_letter & 0xFFFFFFu, text);
    EXPECT_NEAR(Channel(only_shadow, 24), s * 255, 0.5);
    EXPECT_EQ(only_shadow & 0xFFFFFFu, c.shadow & 0xFFFFFFu);
    const double alpha = l + s * (1 - l);
    EXPECT_NEAR(Channel(both, 24), alpha * 255, 0.5);
    for (const int shift : {16, 8, 0}) {
      const double mixed =
          (Channel(text, shift) * l + Channel(c.shadow, shift) * s * (1 - l)) / alpha;
      EXPECT_NEAR(Channel(both, shift), mixed, 0.5) << c.dx << "," << c.dy << " " << shift;
    }
    // Nothing else is inked.
    EXPECT_EQ(Pixel(*out, 0, out->h - 1), 0u);
  }
}

}  // namespace
}  // namespace engine
