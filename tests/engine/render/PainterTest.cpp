// The interface's drawing: rectangles, pictures in screen rectangles, clipping and Russian
// text, drawn after the sprites in the renderer's draw passes.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/render/FontCache.hpp"
#include "engine/render/ScaledTextureCache.hpp"
#include "engine/render/TextCache.hpp"
#include "tests/engine/render/RenderFixture.hpp"

namespace engine {
namespace {

using testing::kBackground;

// The box around every pixel that differs from the background; empty when none does.
ScreenRect Ink(const Renderer& renderer, const ScreenRect& area) {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y) {
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x) {
      if (renderer.PixelAt(x, y) == kBackground) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
          static_cast<float>(bottom - top + 1)};
}

class PainterDraw : public testing::RenderFixture {
 protected:
  void Paint(Renderer::DrawPass pass) {
    const auto id = renderer.AddDrawPass(std::move(pass));
    Draw();
    renderer.RemoveDrawPass(id);
  }
  const ScreenRect kScreen{0, 0, 200, 100};
};

TEST_F(PainterDraw, InterfaceDrawsOverSpritesInPassOrder) {
  Place("crop", Solid(0xFF0000, 20, 10), {0, 0, 0}, 1000);
  renderer.AddDrawPass([](Scene&, Painter& p) { p.FillRect({90, 40, 20, 20}, Color::Green()); });
  renderer.AddDrawPass([](Scene&, Painter& p) {
    p.FillRect({100, 40, 20, 20}, {0, 0, 1, 1});
    p.FillRect({100, 40, 20, 20}, {1, 1, 1, 0.5f});  // translucent over opaque
  });
  Draw();
  EXPECT_EQ(renderer.PixelAt(95, 50), 0x00FF00u);
  EXPECT_EQ(renderer.PixelAt(80, 50), 0xFF0000u);
  const std::uint32_t blended = renderer.PixelAt(110, 50);
  EXPECT_NEAR((blended >> 16) & 0xFF, 0x80, 1);
  EXPECT_EQ(blended & 0xFF, 0xFFu);
}

TEST_F(PainterDraw, SpritesAndTexturesFillScreenRectangles) {
  auto icon = Solid(0xFFFFFF, 4, 2);  // 40 × 20 pixels
  Paint([&](Scene&, Painter& p) {
    p.DrawSprite(*icon, {10, 10, 20, 20}, {1, 0, 0, 1});          // stretched
    p.DrawSprite(*icon, {50, 10, 40, 40}, Color::White(), true);  // fitted: 40 × 20, centred
    p.DrawTexture(*icon->texture(), {}, {120, 10, 10, 10}, {0, 0, 1, 1});
  });
  EXPECT_EQ(renderer.PixelAt(11, 11), 0xFF0000u);
  EXPECT_EQ(renderer.PixelAt(28, 28), 0xFF0000u);
  EXPECT_EQ(renderer.PixelAt(31, 15), kBackground);
  EXPECT_EQ(renderer.PixelAt(70, 25), 0xFFFFFFu);
  EXPECT_EQ(renderer.PixelAt(70, 15), kBackground);
  EXPECT_EQ(renderer.PixelAt(70, 45), kBackground);
  EXPECT_EQ(renderer.PixelAt(125, 15), 0x0000FFu);
}

TEST_F(PainterDraw, ClipRectanglesNestAndEndWithTheirPop) {
  ScreenRect inner;
  Paint([&](Scene&, Painter& p) {
    p.PushClip({20, 20, 60, 60});
    p.PushClip({50, 0, 100, 100});
    inner = p.clip();
    p.FillRect(kScreen, Color::Red());  // only where both clips allow
    p.PopClip();
    p.FillRect({0, 0, 200, 10}, Color::Green());  // the outer clip alone
    p.PopClip();
    p.FillRect({190, 90, 10, 10}, {0, 0, 1, 1});  // nothing clips now
    p.PushClip({0, 0, 10, 10});
    p.PushClip({100, 100, 10, 10});  // disjoint: nothing draws
    p.FillRect(kScreen, Color::White());
  });
  EXPECT_EQ(inner, (ScreenRect{50, 20, 30, 60}));
  EXPECT_EQ(Ink(renderer, {0, 11, 180, 89}), (ScreenRect{50, 20, 30, 60}));
  EXPECT_EQ(renderer.PixelAt(25, 5), kBackground);
  EXPECT_EQ(renderer.PixelAt(195, 95), 0x0000FFu);
  // A pass that leaves clips pushed does not clip the next frame.
  Paint([&](Scene&, Painter& p) { p.FillRect({0, 0, 5, 5}, Color::Green()); });
  EXPECT_EQ(renderer.PixelAt(2, 2), 0x00FF00u);
  EXPECT_EQ(renderer.PixelAt(195, 95), kBackground);
}

TEST(Fonts, TheSystemFontIsFound) {
  const std::string path = FontCache::FindSystemFont();
  ASSERT_FALSE(path.empty());
  FontCache fonts(path);
  EXPECT_NE(fonts.Get(16), nullptr);
  EXPECT_EQ(fonts.Get(16), fonts.Get(16));
  FontCache missing("/no/such/font.ttf");
  EXPECT_EQ(missing.Get(16), nullptr);
  EXPECT_FALSE(missing.status().ok());
}

TEST_F(PainterDraw, RussianTextDrawsInItsColourAndAlignment) {
  const ScreenRect box{10, 10, 180, 80};
  struct Case {
    HorizontalAlign h;
    VerticalAlign v;
  };
  const Case cases[] = {{HorizontalAlign::Left, VerticalAlign::Top},
                        {HorizontalAlign::Center, VerticalAlign::Middle},
                        {HorizontalAlign::Right, VerticalAlign::Bottom}};
  for (const Case& c : cases) {
    Paint([&](Scene&, Painter& p) {
      p.DrawText("Ферма", box,
                 {.size = 20, .color = Color::Red(), .horizontal = c.h, .vertical = c.v});
    });
    const ScreenRect ink = Ink(renderer, kScreen);
    ASSERT_FALSE(ink.Empty()) << static_cast<int>(c.h);
    EXPECT_GT(ink.w, 40);  // five letters of 20 pixels
    EXPECT_LT(ink.w, 90);
    EXPECT_GT(ink.h, 10);
    EXPECT_LT(ink.h, 26);
    EXPECT_GE(ink.x, box.x);
    EXPECT_LE(ink.right(), box.right());
    EXPECT_GE(ink.y, box.y);
    EXPECT_LE(ink.bottom(), box.bottom());
    switch (c.h) {
      case HorizontalAlign::Left:
        EXPECT_LT(ink.x, box.x + 4);
        break;
      case HorizontalAlign::Center:
        EXPECT_NEAR(ink.x + ink.w / 2, box.x + box.w / 2, 3);
        EXPECT_NEAR(ink.y + ink.h / 2, box.y + box.h / 2, 5);
        break;
      case HorizontalAlign::Right:
        EXPECT_GT(ink.right(), box.right() - 4);
        break;
    }
    if (c.v == VerticalAlign::Top) {
      EXPECT_LT(ink.y, box.y + 8);
    }
    if (c.v == VerticalAlign::Bottom) {
      EXPECT_GT(ink.bottom(), box.bottom() - 8);
    }
    // The glyphs are drawn in the style's colour: the strongest pixel is pure red.
    std::uint32_t reddest = 0;
    for (int y = static_cast<int>(ink.y); y < ink.bottom(); ++y) {
      for (int x = static_cast<int>(ink.x); x < ink.right(); ++x) {
        const std::uint32_t px = renderer.PixelAt(x, y);
        if ((px >> 16) > (reddest >> 16)) reddest = px;
      }
    }
    EXPECT_EQ(reddest, 0xFF0000u);
  }
}

// The frame's pixels over `area`, row by row.
std::vector<std::uint32_t> Pixels(const Renderer& renderer, const ScreenRect& area) {
  std::vector<std::uint32_t> pixels;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y) {
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x) {
      pixels.push_back(renderer.PixelAt(x, y));
    }
  }
  return pixels;
}

int LargestChannelDifference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (const int shift : {16, 8, 0}) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                   static_cast<int>((b >> shift) & 0xFF)));
  }
  return most;
}

// Stripes of two colours behind the text, so a blend that goes wrong shows against either.
void Stripes(Painter& p) {
  for (int x = 0; x < 200; x += 8)
    p.FillRect({static_cast<float>(x), 0, 4, 100}, {0.9f, 0.8f, 0.2f, 1});
}

// A shadowed text drawn as one picture leaves the pixels that its shadow drawn first and the
// letters drawn over it would, within the rounding of the blends; letters that are not opaque
// draw the two as before.
TEST_F(PainterDraw, AShadowedTextAsOnePictureMatchesItsShadowThenItsLetters) {
  struct Case {
    const char* what;
    Vec2 offset;
    Color shadow;
    Color letters;
    HorizontalAlign align;
  };
  const Case cases[] = {
      {"the reward's",
       {3, 3},
       {0.18f, 0.1f, 0.02f, 1},
       {1, 0.86f, 0.25f, 1},
       HorizontalAlign::Left},
      {"the counters'",
       {2, 2},
       {0.18f, 0.1f, 0.02f, 0.75f},
       Color::White(),
       HorizontalAlign::Center},
      {"up and left, between pixels",
       {-2.4f, -1.6f},
       {0, 0, 0.5f, 0.6f},
       Color::Red(),
       HorizontalAlign::Right},
      {"fading letters", {2.13f, 2.13f}, {0, 0, 0, 0.4f}, {1, 1, 1, 0.5f}, HorizontalAlign::Left},
  };
  const ScreenRect box{20.3f, 10.6f, 160, 80};
  for (const Case& c : cases) {
    // The interface fades a shadow with its widget.
    Color shade = c.shadow;
    shade.a *= c.letters.a;
    TextStyle style{
        .size = 40, .color = c.letters, .horizontal = c.align, .vertical = VerticalAlign::Middle};
    Paint([&](Scene&, Painter& p) {
      Stripes(p);
      TextStyle shadowed = style;
      shadowed.shadowColor = shade;
      shadowed.shadowOffset = c.offset;
      p.DrawText("+25 Ёж", box, shadowed);
    });
    const std::vector<std::uint32_t> one = Pixels(renderer, kScreen);
    Paint([&](Scene&, Painter& p) {
      Stripes(p);
      TextStyle below = style;
      below.color = shade;
      p.DrawText("+25 Ёж", {box.x + c.offset.x, box.y + c.offset.y, box.w, box.h}, below);
      p.DrawText("+25 Ёж", box, style);
    });
    const std::vector<std::uint32_t> two = Pixels(renderer, kScreen);
    Paint([&](Scene&, Painter& p) { Stripes(p); });
    const std::vector<std::uint32_t> bare = Pixels(renderer, kScreen);
    ASSERT_EQ(one.size(), two.size());
    int drawn = 0;
    int worst = 0;
    for (std::size_t i = 0; i < one.size(); ++i) {
      drawn += two[i] != bare[i] ? 1 : 0;
      worst = std::max(worst, LargestChannelDifference(one[i], two[i]));
    }
    EXPECT_GT(drawn, 400) << c.what;
    // SDL blends by shifting (a division by 256): two blends and one part by up to 3 levels.
    EXPECT_LE(worst, 3) << c.what;
  }
}

// Copies and lines keep only their ink and are blitted where it lies: a mirrored copy of a
// picture whose mirror image is itself draws exactly what the picture drawn as it is does.
TEST_F(PainterDraw, AMirroredCopyBlitsOnlyItsInkAndDrawsTheSamePixels) {
  // Transparent margins of 5 at the sides, 3 at the top and 9 at the bottom; the ink between
  // them fades from its middle column outwards and down.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 30, 24, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  for (int y = 0; y < 24; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                 y * surface->pitch);
    for (int x = 0; x < 30; ++x) {
      const int from_middle = std::abs(2 * x - 29);
      const bool ink = x >= 5 && x < 25 && y >= 3 && y < 15;
      const std::uint32_t alpha =
          ink ? static_cast<std::uint32_t>(255 - from_middle * 6 - y * 4) : 0;
      row[x] = (alpha << 24) | (static_cast<std::uint32_t>(from_middle * 8) << 16) | 0x30A0u;
    }
  }
  Texture picture("margins", surface);
  const PixelRect whole{0, 0, 30, 24};
  Paint([&](Scene&, Painter& p) {
    Stripes(p);
    p.DrawTexture(picture, whole, {40.6f, 30.2f, 30, 24});
  });
  const std::vector<std::uint32_t> as_it_is = Pixels(renderer, kScreen);
  const std::size_t copies = renderer.scaledTextures().made();
  Paint([&](Scene&, Painter& p) {
    Stripes(p);
    p.DrawTexture(picture, whole, {40.6f, 30.2f, 30, 24}, Color::White(), true);
  });
  EXPECT_EQ(renderer.scaledTextures().made(), copies + 1) << "the mirror image is a copy";
  EXPECT_EQ(Pixels(renderer, kScreen), as_it_is);
  Paint([&](Scene&, Painter& p) { Stripes(p); });
  EXPECT_NE(Pixels(renderer, kScreen), as_it_is) << "the picture shows";
}

// A line is kept per text, size, colour and shadow: drawing it again takes the kept one, and any
// of them changed makes another.
TEST_F(PainterDraw, TextLinesAreKeptApartByColourAndShadow) {
  const ScreenRect box{10, 10, 180, 80};
  const TextStyle plain{.size = 30, .color = {1, 0.86f, 0.25f, 1}};
  TextStyle shadowed = plain;
  shadowed.shadowColor = {0.18f, 0.1f, 0.02f, 1};
  shadowed.shadowOffset = {3, 3};
  struct Case {
    const char* what;
    TextStyle style;
    int same_as;  // the case it draws again; -1: a line of its own
  };
  auto with = [&](auto change) {
    TextStyle s = shadowed;
    change(s);
    return s;
  };
  const Case cases[] = {
      {"plain", plain, -1},
      {"plain again", plain, 0},
      {"shadowed", shadowed, -1},
      {"shadowed again", shadowed, 2},
      {"another letter colour", with([](TextStyle& s) { s.color = Color::White(); }), -1},
      {"another shadow colour", with([](TextStyle& s) { s.shadowColor.b = 0.5f; }), -1},
      {"a fainter shadow", with([](TextStyle& s) { s.shadowColor.a = 0.75f; }), -1},
      {"the shadow farther", with([](TextStyle& s) {
         s.shadowOffset = {4, 3};
       }),
       -1},
      {"the shadow lower", with([](TextStyle& s) {
         s.shadowOffset = {3, 4};
       }),
       -1},
      {"the first shadow again", shadowed, 2},
  };
  std::vector<std::vector<std::uint32_t>> drawn;
  for (const Case& c : cases) {
    Paint([&](Scene&, Painter& p) {
      const std::size_t before = p.texts().made();
      p.DrawText("+30", box, c.style);
      EXPECT_EQ(p.texts().made(), before + (c.same_as < 0 ? 1 : 0)) << c.what;
    });
    drawn.push_back(Pixels(renderer, box));
    if (c.same_as >= 0) {
      EXPECT_EQ(drawn.back(), drawn[static_cast<std::size_t>(c.same_as)]) << c.what;
    } else if (drawn.size() > 1) {
      EXPECT_NE(drawn.back(), drawn[drawn.size() - 2]) << c.what << " draws something else";
    }
  }
}

TEST_F(PainterDraw, TextBreaksAtNewlinesAndWrapsToTheBox) {
  ScreenRect one_line, two_lines, wrapped;
  Vec2 measured_one, measured_wrapped;
  const ScreenRect box{10, 0, 120, 100};
  const TextStyle style{.size = 16};
  auto ink_of = [&](const std::string& text) {
    Paint([&](Scene&, Painter& p) { p.DrawText(text, box, style); });
    return Ink(renderer, kScreen);
  };
  one_line = ink_of("Собрано");
  two_lines = ink_of("Собрано\nСобрано");
  wrapped = ink_of("Урожай пшеницы собран полностью");
  Paint([&](Scene&, Painter& p) {
    measured_one = p.MeasureText("Собрано", 16);
    measured_wrapped = p.MeasureText("Урожай пшеницы собран полностью", 16, box.w);
  });
  EXPECT_NEAR(two_lines.w, one_line.w, 1);
  EXPECT_GT(two_lines.h, 1.8f * one_line.h);
  EXPECT_LE(wrapped.right(), box.right());
  EXPECT_GT(wrapped.h, 2 * one_line.h);  // three lines or more
  EXPECT_GE(measured_one.x, one_line.w);
  EXPECT_LE(measured_wrapped.x, box.w);
  EXPECT_GE(measured_wrapped.y, wrapped.h);

  // Without wrapping the same text runs past the box on one line.
  Paint([&](Scene&, Painter& p) {
    p.DrawText("Урожай пшеницы собран полностью", box, {.size = 16, .wrap = false});
  });
  const ScreenRect unwrapped = Ink(renderer, kScreen);
  EXPECT_GT(unwrapped.right(), box.right());
  EXPECT_LT(unwrapped.h, 1.5f * one_line.h);
}

}  // namespace
}  // namespace engine
