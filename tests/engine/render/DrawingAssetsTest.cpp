// Textures and sprites in the resource catalogue: loaded from SVG and PNG files of the manifest
// and from sprite entries, named in components' fields, drawn from a template's copy.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Catalogue.hpp"
#include "engine/assets/CatalogueLoader.hpp"
#include "engine/render/DrawingAssets.hpp"
#include "tests/engine/render/RenderFixture.hpp"

namespace engine {
namespace {

class DrawingAssets : public testing::RenderFixture {
 protected:
  DrawingAssets() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::path(FARM_BINARY_DIR) / "test-content" /
            (std::string("DrawingAssets.") + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "sprites");
    std::filesystem::copy_file(testing::DataPath("tile.svg"), root_ / "sprites/tile.svg");
    // A 20 × 10 PNG: red on the left half, blue on the right.
    SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, 10, 10};
    SDL_Rect right{10, 0, 10, 10};
    SDL_FillRect(png, &left, 0xFFFF0000u);
    SDL_FillRect(png, &right, 0xFF0000FFu);
    IMG_SavePNG(png, (root_ / "sprites/flag.png").c_str());
    SDL_FreeSurface(png);
    RegisterDrawingContent(types);
  }

  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / relative) << text;
  }
  LoadResult Load(const std::string& files) {
    Write("manifest.json", "{\"files\": [" + files + "]}");
    return LoadCatalogue(root_ / "manifest.json", types, catalogue);
  }

  const std::filesystem::path& root() const { return root_; }

  ContentTypes types;
  Catalogue catalogue;

 private:
  std::filesystem::path root_;
};

TEST_F(DrawingAssets, PictureFilesGiveATextureAndAWholeSprite) {
  const LoadResult loaded = Load(R"("sprites/tile.svg", "sprites/flag.png")");
  ASSERT_TRUE(loaded) << loaded.Description();
  ASSERT_EQ(catalogue.size(), 4u);

  const auto* tile_texture = catalogue.Find<TextureAsset>("tile");
  const auto* tile = catalogue.Find<Sprite>("tile");
  ASSERT_NE(tile_texture, nullptr);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile_texture->kind(), AssetKind::Texture);
  // SVGs are rasterised larger; the sprite keeps the document's size on the plot.
  EXPECT_EQ(tile_texture->texture()->width(), static_cast<int>(40 * kSvgRasterScale));
  EXPECT_FLOAT_EQ(tile->size().x, 0.4f);
  EXPECT_FLOAT_EQ(tile->size().y, 0.2f);
  EXPECT_EQ(tile->textureName(), "tile");
  EXPECT_EQ(tile->texture(), tile_texture->texture());

  const auto* flag = catalogue.Find<Sprite>("flag");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->rect().w, 20);
  EXPECT_EQ(flag->texture()->PixelAt(15, 5), 0xFF0000FFu);
}

TEST_F(DrawingAssets, SpriteEntriesAndRenderersNamingThemDrawFromATemplate) {
  Write("content.json", R"({"assets": [
    {"kind": "sprite", "name": "flag_left", "texture": "flag", "rect": [0, 0, 10, 10],
     "pixelsPerUnit": 5, "pivot": [0, 0]},
    {"kind": "template", "name": "Marker", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "flag_left", "sortingOrder": 3,
                                            "color": [1, 1, 1, 1]}}]}
  ]})");
  const LoadResult loaded = Load(R"("sprites/flag.png", "content.json")");
  ASSERT_TRUE(loaded) << loaded.Description();
  const auto* left = catalogue.Find<Sprite>("flag_left");
  ASSERT_NE(left, nullptr);
  EXPECT_FLOAT_EQ(left->size().x, 2);  // 10 pixels at 5 per unit
  EXPECT_EQ(left->pivot(), (Vec2{0, 0}));

  SceneObject* marker = catalogue.FindTemplate("Marker");
  ASSERT_NE(marker, nullptr);
  SceneObject& copy = scene.Copy(*marker, nullptr, {1, 1, 0});
  const auto* renderer = copy.GetComponent<SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->sprite(), left);
  EXPECT_EQ(renderer->sortingOrder(), 3);
  Draw();
  // 2 × 2 units from (1, 1) up and to the right, all red (the left half of the flag).
  EXPECT_EQ(At(1.2f, 1.2f), 0xFF0000u);
  EXPECT_EQ(At(2.8f, 2.8f), 0xFF0000u);
  EXPECT_EQ(At(3.2f, 2), testing::kBackground);
  EXPECT_EQ(At(0.8f, 2), testing::kBackground);
}

TEST_F(DrawingAssets, BadPicturesAndSpriteEntriesNameTheFileAndTheProblem) {
  Write("not_a_picture.png", "plain text");
  // Painted edge to edge: rasterised at scale 2 it is past what a raster's offsets can hold.
  Write("huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="11586" height="11586">)"
                    R"(<rect width="11586" height="11586" fill="#3f9a32"/></svg>)");
  Write("sizeless.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="9" height="9"/></svg>)");
  struct Case {
    const char* content;  // the second file of the manifest, after flag.png
    const char* expected;
  };
  const Case cases[] = {
      {R"("not_a_picture.png")", "not_a_picture"},
      {R"("missing.svg")", "missing.svg"},
      {R"("huge.svg")", "huge.svg: entry \"huge\": cannot use picture "},
      {R"("huge.svg")",
       "the SVG is 11586 × 11586 px, 23172 × 23172 px rasterised at scale 2; a picture may be at "
       "most 8192 px a side"},
      {R"("sizeless.svg")", "the SVG gives no size (a width and a height, or a viewBox)"},
      {R"({"assets": [{"kind": "sprite", "name": "s", "texture": "nothing"}]})", "nothing"},
      {R"({"assets": [{"kind": "sprite", "texture": "flag"}]})", "name"},
      {R"({"assets": [{"kind": "sprite", "name": "s", "texture": "flag", "rect": [15, 0, 10, 10]}]})",
       "rect"},
      {R"({"assets": [{"kind": "sprite", "name": "s", "texture": "flag", "rect": [0, 0, 10]}]})",
       "rect"},
      {R"({"assets": [{"kind": "sprite", "name": "s", "texture": "flag", "pixelsPerUnit": 0}]})",
       "pixelsPerUnit"},
      {R"({"assets": [{"kind": "sprite", "name": "s", "texture": "flag", "pivot": "centre"}]})",
       "pivot"},
  };
  for (const Case& c : cases) {
    Catalogue fresh;
    std::string second = c.content;
    if (second.front() == '{') {
      Write("entries.json", second);
      second = R"("entries.json")";
    }
    Write("manifest.json", "{\"files\": [\"sprites/flag.png\", " + second + "]}");
    const LoadResult loaded = LoadCatalogue(root() / "manifest.json", types, fresh);
    EXPECT_FALSE(loaded) << c.content;
    EXPECT_NE(loaded.Description().find(c.expected), std::string::npos)
        << c.content << " -> " << loaded.Description();
  }
}

TEST(ShippedSprites, EverySvgOfTheGameRasterises) {
  const auto folder = std::filesystem::path(FARM_SOURCE_DIR) / "resources" / "sprites";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no shipped sprites";
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (file.path().extension() != ".svg") continue;
    const TextureResult loaded = Texture::Load(file.path().string(), kSvgRasterScale);
    ASSERT_TRUE(loaded) << loaded.status.error();
    // Something is drawn: not every pixel is clear.
    const Texture& t = *loaded.texture;
    bool drawn = false;
    for (int y = 0; y < t.height() && !drawn; y += 2) {
      for (int x = 0; x < t.width() && !drawn; x += 2) drawn = (t.PixelAt(x, y) >> 24) != 0;
    }
    EXPECT_TRUE(drawn) << file.path();
  }
}

}  // namespace
}  // namespace engine
