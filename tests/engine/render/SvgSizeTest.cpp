// An SVG document's own size read from its attributes: as SDL_image's loader takes it for
// every sprite of the game, and none where the attributes don't say it in pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/SvgSize.hpp"

namespace engine {
namespace {

TEST(SvgSize, ReadsPixelSizesAndRefusesTheRest) {
  struct Case {
    const char* document;
    std::optional<SvgSize> size;
  } cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="60"><rect/></svg>)",
       SvgSize{120, 60}},
      {R"(<?xml version="1.0"?><!-- a picture --><svg width='64px' height = " 32px "/>)",
       SvgSize{64, 32}},
      {R"(<svg height="10.2" width="119.5" viewBox="0 0 1 1">)", SvgSize{120, 11}},
      // A stroke's width is not the document's.
      {R"(<svg stroke-width="3" width="40" height="20">)", SvgSize{40, 20}},
      {R"(<svgx width="40" height="20"><svg width="8" height="4">)", SvgSize{8, 4}},
      {R"(<svg width="100%" height="100%">)", std::nullopt},
      {R"(<svg width="10mm" height="10mm">)", std::nullopt},
      {R"(<svg viewBox="0 0 40 20">)", std::nullopt},
      {R"(<svg width="40">)", std::nullopt},
      {R"(<svg width="0" height="20">)", std::nullopt},
      {R"(<svg width="-4" height="20">)", std::nullopt},
      {R"(<svg width="1e3" height="20">)", std::nullopt},
      {R"(<svg width=40 height=20>)", std::nullopt},
      {R"(<svg width="40" height="20)", std::nullopt},
      {"not a picture", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<SvgSize> size = SvgDocumentSize(c.document);
    ASSERT_EQ(size.has_value(), c.size.has_value()) << c.document;
    if (size) {
      EXPECT_EQ(size->width, c.size->width) << c.document;
      EXPECT_EQ(size->height, c.size->height) << c.document;
    }
  }
}

TEST(SvgSize, EveryShippedSpriteHasTheSizeItsRasterHas) {
  const auto folder = std::filesystem::path(FARM_SOURCE_DIR) / "resources" / "sprites";
  int read = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (file.path().extension() != ".svg") continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::optional<SvgSize> said = SvgDocumentSize(text.str());
    ASSERT_TRUE(said) << file.path() << " says its size in pixels";
    SDL_Surface* raster = IMG_Load(file.path().string().c_str());
    ASSERT_NE(raster, nullptr) << file.path();
    EXPECT_EQ(said->width, raster->w) << file.path();
    EXPECT_EQ(said->height, raster->h) << file.path();
    SDL_FreeSurface(raster);
    ++read;
  }
  EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace engine
