// The size an SVG gives itself, read from its text as the rasteriser reads it, so that a
// picture too large for a texture can be refused before it is rasterised.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/SvgSize.hpp"

namespace engine {
namespace {

TEST(SvgSize, WidthAndHeightInTheirUnitsOrTheViewBox) {
  const struct {
    const char* svg;
    double width;  // 0: no size
    double height;
  } cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="180" height="240" viewBox="0 0 9 9">)",
       180, 240},
      {R"(<svg width='12.5px' height="1e2">)", 12.5, 100},
      {R"(<svg width="1in" height="2.54cm">)", 96, 96},
      {R"(<svg width="72pt" height="6pc">)", 96, 96},
      {R"(<svg width="25.4mm" height="2em">)", 96, 24},
      {R"(<svg viewBox="0 0 40 20"><rect width="900" height="900"/></svg>)", 40, 20},
      {R"(<svg viewBox="-5,-5, 40,20">)", 40, 20},
      {R"(<svg width="100%" height="30" viewBox="0 0 40 20">)", 40, 30},
      {R"(<?xml version="1.0"?><!-- <svg width="1" height="1"> --><svg width="7" height="8"/>)", 7,
       8},
      // Every svg element sets the size again, as the rasteriser has it.
      {R"(<svg width="10" height="10"><svg width="50000"/></svg>)", 50000, 10},
      {"<svg\n\twidth=\"3\"\nheight=\"4\">", 3, 4},
      {R"(<svg width="1e400" height="1">)", HUGE_VAL, 1},
      {R"(<svg>)", 0, 0},
      {R"(<svg width="10">)", 0, 0},
      {R"(<svg:svg width="10" height="10">)", 0, 0},
      {R"(<svg width="0x10" height="-4" viewBox="0 0 a b">)", 0, 0},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    const std::optional<SvgSize> size = ReadSvgSize(c.svg);
    if (c.width == 0) {
      EXPECT_FALSE(size) << c.svg;
      continue;
    }
    ASSERT_TRUE(size) << c.svg;
    EXPECT_DOUBLE_EQ(size->width, c.width) << c.svg;
    EXPECT_DOUBLE_EQ(size->height, c.height) << c.svg;
  }
}

// Each sprite is rasterised once, at the size this reading gives: it must be the size the
// rasteriser gives it, rounded up to whole pixels as the rasteriser rounds it.
TEST(SvgSize, EveryShippedSpriteHasTheSizeItsRasterHas) {
  const auto folder = std::filesystem::path(FARM_SOURCE_DIR) / "resources" / "sprites";
  int read = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (file.path().extension() != ".svg") continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::optional<SvgSize> said = ReadSvgSize(text.str());
    ASSERT_TRUE(said) << file.path();
    SDL_Surface* raster = IMG_Load(file.path().string().c_str());
    ASSERT_NE(raster, nullptr) << file.path();
    EXPECT_EQ(std::ceil(static_cast<float>(said->width)), raster->w) << file.path();
    EXPECT_EQ(std::ceil(static_cast<float>(said->height)), raster->h) << file.path();
    SDL_FreeSurface(raster);
    ++read;
  }
  EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace engine
