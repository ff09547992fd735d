// The interface as the renderer draws it: what changes on a widget draws the next frame, what
// draws nothing or lies beneath an opaque picture is left out, and texts that stay the same are
// rasterised and laid out once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextCache.hpp"
#include "engine/render/TextLayoutCache.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InterfaceLayer.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace engine {
namespace {

using testing::AddElement;

// Drives an InterfaceLayer inside an off-screen renderer and checks what it leaves out or keeps
// between frames. The fixture holds on to the layer, so tests can compare three views of one
// frame: the renderer's counters, the layer's command list and the pixels that came out. Widgets
// are set up first, then RunFrame prepares and draws, and only after that do the list and the
// pixels mean anything. One test leaves the fixture aside and asks a Texture directly which part
// of it is opaque, the knowledge that hiding things beneath a picture rests on.
constexpr std::uint32_t kBackground = 0x0000FF;

// A blend, give or take a level of rounding.
void ExpectNear(std::uint32_t got, std::uint32_t want) {
  // The channels are compared one at a time, so 0x7F0000 passes for 0x800000, while a difference
  // of two levels in a single channel fails.
  for (int shift : {0, 8, 16}) {
    EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF),
                1)
        << std::hex << got;
  }
}

// A 320 × 180 frame, its canvas at the same reference size (one screen pixel per reference
// pixel), the interface drawn by an InterfaceLayer the test can look into.
class Interface : public ::testing::Test {
 protected:
  // The renderer is a reference into the scene's services, bound here in the initialiser list. The
  // scene must therefore stay declared above it, as members are initialised in declaration order.
  Interface() : renderer(scene.AddService(Renderer::CreateOffscreen(320, 180))) {
    auto owned = std::make_unique<InterfaceLayer>();
    // The raw pointer is taken before the move, since `owned` is empty afterwards. It is good for
    // as long as the renderer keeps the layer.
    layer = owned.get();
    renderer.AddLayer(std::move(owned));
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    camera.background = {0, 0, 1, 1};
    canvas = &scene.CreateObject("Canvas").AddComponent<Canvas>();
    canvas->referenceResolution = {320, 180};
  }
  // An element with its top left at `at`.
  RectTransform& Element(const std::string& name, Vec2 at, Vec2 size) {
    // With anchors and pivot at zero, `at` is measured from the canvas's top left corner to the
    // element's own.
    return AddElement(canvas->object(), name, {0, 0}, {0, 0}, {0, 0}, at, size);
  }
  Image& Panel(const std::string& name, Vec2 at, Vec2 size, Color color) {
    Image& image = Element(name, at, size).object().AddComponent<Image>();
    image.color = color;
    return image;
  }
  // Gives the number of frames drawn by one RunFrame, as the difference of a running counter: 0
  // when the renderer found nothing to redraw, 1 when it drew.
  std::int64_t DrawnByAFrame() {
    const std::int64_t before = renderer.framesDrawn();
    scene.RunFrame(1.0f / 60);
    return renderer.framesDrawn() - before;
  }
  // Whether the last prepared frame draws a command over exactly this rectangle.
  bool Draws(const ScreenRect& rect) const {
    for (const UiDrawCommand& c : layer->drawn()) {
      // The comparison is exact. The tests use whole-number rectangles at scale 1, so a command
      // has the very numbers that its panel was made with.
      if (c.rect == rect) return true;
    }
    return false;
  }

  Scene scene;
  Renderer& renderer;
  InterfaceLayer* layer = nullptr;
  Canvas* canvas = nullptr;
};

// The cases run on one scene and build on each other, so their order matters: setting "4/100"
// again is no change only because the case before it set that text, and the last case needs the
// element hidden by the one before.
TEST_F(Interface, AChangeToAWidgetDrawsTheNextFrameAndThenNothingMore) {
  Image& image = Panel("Image", {10, 10}, {50, 50}, Color::Red());
  Text& text = Element("Label", {100, 10}, {100, 30}).object().AddComponent<Text>();
  text.text = "0/100";
  FadeGroup& fade = image.object().AddComponent<FadeGroup>();
  Button& button = image.object().AddComponent<Button>();
  // The image is handed the bare pointer further down, so this owner has to live through the
  // frames that draw the picture.
  auto green = Sprite::WholeTexture(Texture::Solid("green", 8, 8, 0xFF00FF00u), 100);
  struct Case {
    const char* what;
    std::function<void()> change;
    bool shows;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, false},
      {"the text changes", [&] { text.text = "4/100"; }, true},
      {"the text is set to what it says", [&] { text.text = "4/100"; }, false},
      {"the colour changes", [&] { image.color = Color::Green(); }, true},
      {"the font size changes", [&] { text.fontSize = 30; }, true},
      {"the fade group fades", [&] { fade.opacity = 0.5f; }, true},
      {"the button is greyed", [&] { button.interactable = false; }, true},
      {"the picture changes", [&] { image.SetSprite(green.get()); }, true},
      {"the element moves",
       [&] {
         image.transform().SetPosition({20, 20, 0});
       },
       true},
      {"the element is hidden", [&] { image.object().SetActive(false); }, true},
      {"a hidden element changes", [&] { image.color = Color::Red(); }, false},
  };
  // The first frame has everything to draw. It is taken out of the way here so that the case
  // "nothing" starts from a settled picture.
  ASSERT_EQ(DrawnByAFrame(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(DrawnByAFrame(), c.shows ? 1 : 0);
    // A second frame without a change must draw nothing, which shows that the change was used up
    // by the frame before.
    EXPECT_EQ(DrawnByAFrame(), 0);
  }
}

// Seven panels are made and four commands remain: "Clear", "AllButGone" and "Beneath" drop out.
// "Beneath" spans 110 to 130 across, inside the opaque panel's 100 to 200, while "HalfOut" starts
// at 90 and so must be drawn whole.
TEST_F(Interface, NothingTransparentAndNothingBeneathAnOpaquePanelIsDrawn) {
  Panel("Clear", {10, 10}, {20, 20}, {1, 1, 1, 0});
  // 0.001 of opacity is nothing on an 8-bit device.
  Image& faded = Panel("AllButGone", {40, 10}, {20, 20}, Color::White());
  // On a scale of 255 levels this comes to 0.255, which rounds to 0.
  faded.object().AddComponent<FadeGroup>().opacity = 0.001f;
  Panel("Beneath", {110, 60}, {20, 20}, Color::Red());
  Panel("HalfOut", {90, 60}, {20, 20}, Color::Red());
  Panel("BeneathTranslucent", {210, 60}, {20, 20}, Color::Red());
  Panel("Opaque", {100, 50}, {100, 100}, Color::Green());
  Panel("Translucent", {200, 50}, {100, 100}, {0, 0, 0, 0.5f});
  scene.RunFrame(1.0f / 60);

  EXPECT_FALSE(Draws({10, 10, 20, 20}));
  EXPECT_FALSE(Draws({40, 10, 20, 20}));
  EXPECT_FALSE(Draws({110, 60, 20, 20}));
  EXPECT_TRUE(Draws({90, 60, 20, 20}));
  EXPECT_TRUE(Draws({210, 60, 20, 20}));
  EXPECT_EQ(layer->drawn().size(), 4u);
  EXPECT_EQ(renderer.PixelAt(15, 15), kBackground);
  EXPECT_EQ(renderer.PixelAt(95, 65), 0xFF0000u) << "the part of it outside the panel";
  EXPECT_EQ(renderer.PixelAt(115, 65), 0x00FF00u);
  // Half-opaque black over full red leaves about half of 255 in the red channel, 127 or 128
  // depending on rounding, hence the tolerance.
  ExpectNear(renderer.PixelAt(215, 65), 0x800000u);
}

// The pixel alone could not tell whether the sprite was skipped or painted over, so the count of
// sprites is checked beside it. Making the same cover translucent must bring the sprite back.
TEST_F(Interface, SpritesBeneathAnOpaquePanelAreNotDrawn) {
  auto red = Sprite::WholeTexture(Texture::Solid("red", 20, 20, 0xFFFF0000u), 10);
  SpriteRenderer& crop = scene.CreateObject("crop").AddComponent<SpriteRenderer>();
  crop.SetSprite(red.get());
  Image& cover = Panel("Cover", {0, 0}, {320, 180}, Color::Green());
  scene.RunFrame(1.0f / 60);
  EXPECT_EQ(renderer.spritesDrawn(), 0u);
  EXPECT_EQ(renderer.PixelAt(160, 90), 0x00FF00u);
  cover.color = {0, 1, 0, 0.5f};
  scene.RunFrame(1.0f / 60);
  EXPECT_EQ(renderer.spritesDrawn(), 1u) << "it shows through a translucent panel";
  // Half green over red gives half of each: 0x80 in both channels.
  ExpectNear(renderer.PixelAt(160, 90), 0x808000u);
}

// A 40 × 40 picture, opaque but for 6 × 6 clear corners (as a panel's rounded ones).
std::shared_ptr<Sprite> RoundedPanel() {
  // The format needs an alpha channel, as the corners are cleared by writing pixels whose alpha is
  // 0; SDL_FillRect overwrites and does not blend.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
  for (const SDL_Rect corner : {SDL_Rect{0, 0, 6, 6}, SDL_Rect{34, 0, 6, 6}, SDL_Rect{0, 34, 6, 6},
                                SDL_Rect{34, 34, 6, 6}}) {
    SDL_FillRect(s, &corner, 0);
  }
  return Sprite::WholeTexture(std::make_shared<Texture>("rounded", s), 100);
}

// On screen the panel spans 100 to 180 across and 20 to 100 down. Between its corners lie a
// full-height band from 112 to 168 across and a full-width band from 32 to 88 down. The top strip
// (125 to 155 across) fits the first and the left strip (40 to 80 down) the second, so both are
// hidden. The 10 × 10 panel lies within the 12-pixel corner and shows through.
TEST_F(Interface, APanelWithClearCornersHidesOnlyWhatLiesInsideItsOpaquePart) {
  auto rounded = RoundedPanel();
  Panel("AtTheTopEdge", {125, 20}, {30, 8}, Color::Red());
  Panel("AtTheLeftEdge", {100, 40}, {10, 40}, Color::Red());
  Panel("InTheCorner", {100, 20}, {10, 10}, Color::Red());
  // Drawn at twice its size: 80 × 80 screen pixels, corners of 12.
  Panel("Rounded", {100, 20}, {80, 80}, Color::White()).SetSprite(rounded.get());
  scene.RunFrame(1.0f / 60);
  EXPECT_FALSE(Draws({125, 20, 30, 8}));
  EXPECT_FALSE(Draws({100, 40, 10, 40}));
  EXPECT_TRUE(Draws({100, 20, 10, 10}));
  EXPECT_EQ(renderer.PixelAt(101, 21), 0xFF0000u);
}

// The wide band spans the source's full width, the tall one its full height. The bands expected
// are centred: a clear column at x = 19 costs a column on both sides, giving {1, 0, 18, 10}, and a
// clear line near the middle leaves no band although rows 0 to 4 are opaque. Bands are in the
// picture's coordinates, not the source's, as the last case shows with x = 10.
TEST(OpaqueBands, APictureIsOpaqueWhereEveryPixelIs) {
  struct Case {
    const char* what;
    std::vector<SDL_Rect> clear;  // in a 20 × 10 picture
    PixelRect source;
    PixelRect wide;
    PixelRect tall;
  };
  const std::vector<Case> cases = {
      {"all opaque", {}, {0, 0, 20, 10}, {0, 0, 20, 10}, {0, 0, 20, 10}},
      {"clear corners",
       {{0, 0, 2, 2}, {18, 8, 2, 2}},
       {0, 0, 20, 10},
       {0, 2, 20, 6},
       {2, 0, 16, 10}},
      {"a clear line across the middle", {{0, 5, 20, 1}}, {0, 0, 20, 10}, {}, {}},
      {"a clear column at the side", {{19, 0, 1, 10}}, {0, 0, 20, 10}, {}, {1, 0, 18, 10}},
      {"all clear", {{0, 0, 20, 10}}, {0, 0, 20, 10}, {}, {}},
      {"a part beside a clear one",
       {{0, 0, 10, 10}},
       {10, 0, 10, 10},
       {10, 0, 10, 10},
       {10, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF808080u);
    // Alpha is 0x80 here, not 0: a pixel that is only partly see-through must already count as not
    // opaque.
    for (const SDL_Rect& r : c.clear) SDL_FillRect(s, &r, 0x80808080u);
    const Texture picture("picture", s);
    const Texture::OpaqueBands bands = picture.OpaqueIn(c.source);
    for (const auto& [got, want] : {std::pair{bands.wide, c.wide}, std::pair{bands.tall, c.tall}}) {
      // An empty expectation stands for "no band". Its position has no meaning, so any rectangle
      // without width or height will do.
      if (want.w == 0) {
        EXPECT_TRUE(got.w <= 0 || got.h <= 0);
        continue;
      }
      EXPECT_EQ(got.x, want.x);
      EXPECT_EQ(got.y, want.y);
      EXPECT_EQ(got.w, want.w);
      EXPECT_EQ(got.h, want.h);
    }
  }
}

TEST_F(Interface, TextsThatStayTheSameAreRasterisedAndLaidOutOnce) {
  Text& money = Element("Money", {10, 10}, {100, 30}).object().AddComponent<Text>();
  money.text = "500";
  Text& name = Element("Name", {10, 60}, {80, 60}).object().AddComponent<Text>();
  name.text = "Собрать 5 штук Пшеница";  // wraps to the width
  scene.RunFrame(1.0f / 60);
  const std::size_t lines = renderer.painter().texts().made();
  const std::size_t layouts = renderer.painter().textLayouts().made();
  // One line for the money and at least two for the name: this makes sure that the name really
  // wrapped, so that the counts cover a text of several lines.
  ASSERT_GT(lines, 2u);
  for (int i = 0; i < 5; ++i) {
    // Without this the unchanged frames would not be drawn at all, and the counts would stay the
    // same without the caches being used.
    renderer.Invalidate();  // drawn again, from scratch but for what it keeps
    scene.RunFrame(1.0f / 60);
  }
  // The first frame and the five forced ones.
  EXPECT_EQ(renderer.framesDrawn(), 6);
  EXPECT_EQ(renderer.painter().texts().made(), lines);
  EXPECT_EQ(renderer.painter().textLayouts().made(), layouts);
  money.text = "480";
  scene.RunFrame(1.0f / 60);
  EXPECT_EQ(renderer.painter().texts().made(), lines + 1) << "only the text that changed";
  EXPECT_EQ(renderer.painter().textLayouts().made(), layouts + 1);
}

}  // namespace
}  // namespace engine
