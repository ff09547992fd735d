// Sprites drawn off screen, checked pixel by pixel at chosen points: placement through the
// camera, draw order, tint, switches, scale and mirroring, pictures from SVG.
#include <SDL.h>

#include "tests/engine/render/RenderFixture.hpp"

namespace engine {
namespace {

using testing::DataPath;
using testing::kBackground;
using SpriteDraw = testing::RenderFixture;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;

TEST_F(SpriteDraw, PlacesSpritesThroughTheMainCamera) {
  Place("a", Solid(kRed, 2, 2), {3, 2, 0});
  Draw();
  EXPECT_EQ(camera->screenSize(), (Vec2{200, 100}));
  // 2 × 2 units around (3, 2): pixels 120..140 across, 20..40 down (y up on the plot).
  EXPECT_EQ(renderer.PixelAt(130, 30), kRed);
  EXPECT_EQ(renderer.PixelAt(121, 21), kRed);
  EXPECT_EQ(renderer.PixelAt(138, 38), kRed);
  EXPECT_EQ(renderer.PixelAt(118, 30), kBackground);
  EXPECT_EQ(renderer.PixelAt(130, 42), kBackground);
  EXPECT_EQ(renderer.PixelAt(130, 70), kBackground);  // not mirrored in y

  // Moving the camera moves the picture the other way; a larger view makes it smaller.
  camera->transform().SetPosition({3, 2, -10});
  camera->orthographicSize = 10;
  Draw();
  EXPECT_EQ(renderer.PixelAt(100, 50), kRed);
  EXPECT_EQ(renderer.PixelAt(104, 54), kRed);
  EXPECT_EQ(renderer.PixelAt(107, 50), kBackground);
  EXPECT_EQ(renderer.spritesDrawn(), 1u);
}

TEST_F(SpriteDraw, PivotSetsWhereThePositionSitsInTheSprite) {
  auto texture = Texture::Solid("t", 20, 20, 0xFF000000u | kRed);
  Sprite bottom_left("corner", texture, {0, 0, 20, 20}, 10, {0, 0});
  SceneObject& object = scene.CreateObject("corner");
  object.AddComponent<SpriteRenderer>().SetSprite(&bottom_left);
  Draw();
  EXPECT_EQ(At(1, 1), kRed);
  EXPECT_EQ(At(-0.5f, 1), kBackground);
  EXPECT_EQ(At(1, -0.5f), kBackground);
}

TEST_F(SpriteDraw, SortingOrderThenDepthThenHeightDecideWhatIsOnTop) {
  // Sorting order wins over depth and height, whatever the scene order.
  Place("high order", Solid(kRed), {-6, 0, 5}, 1);
  Place("low order", Solid(kBlue), {-6, -0.5f, -5}, 0);
  // Same order: the nearer (smaller z) is on top.
  Place("near", Solid(kGreen), {0, 0, 1});
  Place("far", Solid(kBlue), {0, -0.5f, 2});
  // Same order and depth: the lower one (smaller y) is in front.
  Place("lower", Solid(kGreen), {6, -0.5f, 0});
  Place("higher", Solid(kRed), {6, 0, 0});
  Draw();
  EXPECT_EQ(At(-6, -0.25f), kRed);
  EXPECT_EQ(At(0, -0.25f), kGreen);
  EXPECT_EQ(At(6, -0.25f), kGreen);
  // Where only the one underneath reaches, it shows.
  EXPECT_EQ(At(-6, -1.25f), kBlue);
  EXPECT_EQ(At(6, 0.75f), kRed);
}

TEST_F(SpriteDraw, EqualKeysDrawInSceneOrder) {
  Place("first", Solid(kRed), {0, 0, 0});
  Place("second", Solid(kBlue), {0, 0, 0});
  Draw();
  EXPECT_EQ(At(0, 0), kBlue);
}

TEST_F(SpriteDraw, TintMultipliesTheSpriteColour) {
  Place("white", Solid(0xFFFFFF), {-4, 0, 0}).SetColor({1, 0, 0, 1});
  Place("grey", Solid(0x80C0FF), {0, 0, 0}).SetColor({0.5f, 0.5f, 1, 1});
  Place("faded", Solid(0xFFFFFF), {4, 0, 0}).SetColor({1, 1, 1, 0.5f});
  Draw();
  EXPECT_EQ(At(-4, 0), kRed);
  const std::uint32_t grey = At(0, 0);
  EXPECT_NEAR((grey >> 16) & 0xFF, 0x40, 1);
  EXPECT_NEAR((grey >> 8) & 0xFF, 0x60, 1);
  EXPECT_EQ(grey & 0xFF, 0xFFu);
  // Half of white over the background.
  const std::uint32_t faded = At(4, 0);
  EXPECT_NEAR((faded >> 16) & 0xFF, (0xFF + 0x20) / 2, 2);
  EXPECT_NEAR((faded >> 8) & 0xFF, (0xFF + 0x40) / 2, 2);
  EXPECT_NEAR(faded & 0xFF, (0xFF + 0x60) / 2, 2);
}

TEST_F(SpriteDraw, SwitchedOffRenderersAndInactiveObjectsDoNotDraw) {
  Place("switched off", Solid(kRed), {-6, 0, 0}).SetEnabled(false);
  Place("inactive", Solid(kRed), {-2, 0, 0}).object().SetActive(false);
  SceneObject& parent = scene.CreateObject("hidden parent");
  SpriteRenderer& child = Place("child", Solid(kRed), {2, 0, 0});
  child.object().SetParent(&parent);
  parent.SetActive(false);
  SpriteRenderer& shown = Place("shown", Solid(kGreen), {6, 0, 0});
  Draw();
  EXPECT_EQ(At(-6, 0), kBackground);
  EXPECT_EQ(At(-2, 0), kBackground);
  EXPECT_EQ(At(2, 0), kBackground);
  EXPECT_EQ(At(6, 0), kGreen);
  EXPECT_EQ(renderer.spritesDrawn(), 1u);

  parent.SetActive(true);
  shown.SetEnabled(false);
  Draw();
  EXPECT_EQ(At(2, 0), kRed);
  EXPECT_EQ(At(6, 0), kBackground);
}

// A 20 × 10 picture, red on its left half and blue on its right.
std::shared_ptr<Texture> SplitTexture() {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Rect left{0, 0, 10, 10};
  SDL_Rect right{10, 0, 10, 10};
  SDL_FillRect(surface, &left, 0xFF000000u | kRed);
  SDL_FillRect(surface, &right, 0xFF000000u | kBlue);
  return std::make_shared<Texture>("split", surface);
}

TEST_F(SpriteDraw, ScaleResizesAndNegativeXScaleMirrorsAboutThePivot) {
  const auto texture = SplitTexture();
  // Pivot on the left edge: the mirrored copy reaches to the left of its position.
  Sprite split("split", texture, {0, 0, 20, 10}, 10, {0, 0.5f});
  SpriteRenderer& plain = Place("plain", nullptr, {1, 2, 0});
  plain.SetSprite(&split);
  SpriteRenderer& mirrored = Place("mirrored", nullptr, {-1, -2, 0});
  mirrored.SetSprite(&split);
  mirrored.transform().SetLocalScale({-1, 1, 1});
  SpriteRenderer& doubled = Place("doubled", nullptr, {-8, 3, 0});
  doubled.SetSprite(&split);
  doubled.transform().SetLocalScale({2, 2, 1});
  Draw();
  EXPECT_EQ(At(1.5f, 2), kRed);
  EXPECT_EQ(At(2.5f, 2), kBlue);
  EXPECT_EQ(At(0.5f, 2), kBackground);
  EXPECT_EQ(At(-1.5f, -2), kRed);
  EXPECT_EQ(At(-2.5f, -2), kBlue);
  EXPECT_EQ(At(-0.5f, -2), kBackground);
  EXPECT_EQ(At(-6.5f, 3), kRed);
  EXPECT_EQ(At(-5.5f, 3), kBlue);
  EXPECT_EQ(At(-4.5f, 3), kBlue);
  EXPECT_EQ(At(-8, 3.9f), kRed);  // twice as tall
  EXPECT_EQ(At(-3.5f, 3), kBackground);

  // The renderer's own flip mirrors too; with a negative scale the two cancel.
  mirrored.SetFlipX(true);
  plain.SetFlipX(true);
  Draw();
  EXPECT_EQ(At(-0.5f, -2), kRed);
  EXPECT_EQ(At(0.5f, -2), kBlue);
  EXPECT_EQ(At(-1.5f, -2), kBackground);
  EXPECT_EQ(At(0.5f, 2), kRed);
  EXPECT_EQ(At(-0.5f, 2), kBlue);
  EXPECT_EQ(At(1.5f, 2), kBackground);
}

TEST_F(SpriteDraw, ADrawScaleStretchesThePictureAboutItsPivotAndNotTheObject) {
  const auto texture = SplitTexture();
  Sprite split("split", texture, {0, 0, 20, 10}, 10, {0, 0.5f});
  SpriteRenderer& squashed = Place("squashed", nullptr, {1, 2, 0});
  squashed.SetSprite(&split);
  squashed.SetDrawScale({1.5f, 0.5f});
  SpriteRenderer& mirrored = Place("mirrored", nullptr, {-1, -2, 0});
  mirrored.SetSprite(&split);
  mirrored.transform().SetLocalScale({-1, 1, 1});
  mirrored.SetDrawScale({1.5f, 1});
  Draw();
  // Three units wide from its left edge, half a unit tall about its middle.
  EXPECT_EQ(At(1.5f, 2), kRed);
  EXPECT_EQ(At(3.5f, 2), kBlue);
  EXPECT_EQ(At(3.9f, 2), kBlue);
  EXPECT_EQ(At(4.2f, 2), kBackground);
  EXPECT_EQ(At(2, 2.4f), kBackground);
  // The mirror stays: the stretch reaches further left.
  EXPECT_EQ(At(-1.5f, -2), kRed);
  EXPECT_EQ(At(-3.9f, -2), kBlue);
  EXPECT_EQ(mirrored.transform().localScale(), (Vec3{-1, 1, 1}));
  EXPECT_EQ(squashed.transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(SpriteDraw, TilesFromAnSvgPicture) {
  TextureResult tile = Texture::Load(DataPath("tile.svg"));
  ASSERT_TRUE(tile) << tile.status.error();
  EXPECT_EQ(tile.texture->name(), "tile");
  EXPECT_EQ(tile.texture->width(), 40);
  auto sprite = Sprite::WholeTexture(tile.texture, 10);  // 4 × 2 units
  for (int i = 0; i < 3; ++i) Place("tile", sprite, {-4.0f + 4.0f * i, 0, 0});
  Draw();
  for (float x : {-4.0f, 0.0f, 4.0f}) EXPECT_EQ(At(x, 0), 0x30A050u) << x;
  // A diamond: its corners' surroundings stay background.
  EXPECT_EQ(At(-5.8f, 0.8f), kBackground);
  EXPECT_EQ(At(1.8f, -0.8f), kBackground);
}

TEST_F(SpriteDraw, AnSvgRasterisedLargerKeepsItsPlotSize) {
  TextureResult normal = Texture::Load(DataPath("tile.svg"));
  TextureResult sharp = Texture::Load(DataPath("tile.svg"), 2.5f);
  ASSERT_TRUE(normal) << normal.status.error();
  ASSERT_TRUE(sharp) << sharp.status.error();
  EXPECT_EQ(sharp.texture->width(), 100);
  EXPECT_EQ(sharp.texture->height(), 50);
  EXPECT_FLOAT_EQ(sharp.texture->scale(), 2.5f);
  const auto a = Sprite::WholeTexture(normal.texture, 10);
  const auto b = Sprite::WholeTexture(sharp.texture, 10);
  EXPECT_FLOAT_EQ(a->size().x, 4);
  EXPECT_FLOAT_EQ(b->size().x, 4);
  EXPECT_FLOAT_EQ(b->size().y, 2);
  EXPECT_EQ(b->textureName(), "tile");
  EXPECT_EQ(sharp.texture->PixelAt(50, 25), 0xFF30A050u);
}

TEST_F(SpriteDraw, LoadingFailuresSayWhatFailed) {
  TextureResult missing = Texture::Load(DataPath("no_such_picture.png"));
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.status.error().find("no_such_picture.png"), std::string::npos);
  TextureResult garbage = Texture::Load(DataPath("not_a_picture.svg"));
  EXPECT_FALSE(garbage);
  EXPECT_FALSE(garbage.status.ok());
}

TEST_F(SpriteDraw, SpritesWithoutPicturesAndFreedTexturesAreHarmless) {
  Place("no sprite", nullptr, {0, 0, 0});
  Sprite empty;
  Place("empty sprite", nullptr, {0, 0, 0}).SetSprite(&empty);
  Draw();
  EXPECT_EQ(At(0, 0), kBackground);

  // A texture freed and another made (possibly at the same address) draws its own pixels.
  SpriteRenderer& r = Place("changing", nullptr, {0, 0, 0});
  {
    auto red = Sprite::WholeTexture(Texture::Solid("red", 20, 20, 0xFF000000u | kRed), 10);
    r.SetSprite(red.get());
    Draw();
    EXPECT_EQ(At(0, 0), kRed);
  }
  auto green = Sprite::WholeTexture(Texture::Solid("green", 20, 20, 0xFF000000u | kGreen), 10);
  r.SetSprite(green.get());
  Draw();
  EXPECT_EQ(At(0, 0), kGreen);
}

TEST_F(SpriteDraw, WithoutACameraOnlyTheInterfaceDraws) {
  camera->SetEnabled(false);
  Place("a", Solid(kRed), {0, 0, 0});
  renderer.AddDrawPass([](Scene&, Painter& p) { p.FillRect({0, 0, 10, 10}, Color::Green()); });
  Draw();
  EXPECT_EQ(renderer.PixelAt(100, 50), 0u);
  EXPECT_EQ(renderer.PixelAt(5, 5), kGreen);
  EXPECT_EQ(renderer.spritesDrawn(), 0u);
}

}  // namespace
}  // namespace engine
