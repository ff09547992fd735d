// Screenshots of the frame as PNG files, off screen and from a window.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "tests/engine/render/RenderFixture.hpp"

namespace engine {
namespace {

using testing::kBackground;
using Screenshot = testing::RenderFixture;

std::filesystem::path TempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("farm_render_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Pixel of a PNG file as 0xRRGGBB.
std::uint32_t PngPixel(SDL_Surface* png, int x, int y) {
  Uint8 r = 0, g = 0, b = 0;
  const auto* row = static_cast<const Uint8*>(png->pixels) + y * png->pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + x * png->format->BytesPerPixel, png->format->BytesPerPixel);
  SDL_GetRGB(value, png->format, &r, &g, &b);
  return (static_cast<std::uint32_t>(r) << 16) | (g << 8) | b;
}

TEST_F(Screenshot, SavesTheFrameAsAnOpaquePng) {
  Place("red", Solid(0xFF0000), {0, 0, 0}).SetColor({1, 1, 1, 0.5f});
  Draw();
  const auto dir = TempDir("offscreen");
  const std::string path = (dir / "frame.png").string();
  const Status saved = renderer.SaveScreenshot(path);
  ASSERT_TRUE(saved) << saved.error();

  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 200);
  EXPECT_EQ(png->h, 100);
  EXPECT_EQ(PngPixel(png, 0, 0), kBackground);
  EXPECT_EQ(PngPixel(png, 100, 50), renderer.PixelAt(100, 50));
  if (png->format->Amask != 0) {
    Uint8 r, g, b, a;
    Uint32 value = static_cast<const Uint32*>(png->pixels)[0];
    SDL_GetRGBA(value, png->format, &r, &g, &b, &a);
    EXPECT_EQ(a, 255);
  }
  SDL_FreeSurface(png);
  std::filesystem::remove_all(dir);
}

TEST_F(Screenshot, AnUnwritablePathIsAnError) {
  Draw();
  const Status saved = renderer.SaveScreenshot("/no/such/folder/frame.png");
  EXPECT_FALSE(saved);
  EXPECT_NE(saved.error().find("/no/such/folder/frame.png"), std::string::npos);
}

TEST(WindowScreenshot, AWindowDrawsAndSavesTheSameFrame) {
  // SDL's dummy video driver opens windows without a display (its "offscreen" driver loads
  // EGL for a window's device, which leaks at exit), drawn by the software device.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  std::string error;
  auto window = Renderer::CreateWindow(160, 120, "Ферма", &error);
  if (window == nullptr) GTEST_SKIP() << "no window: " << error;
  Scene scene;
  Renderer& renderer = scene.AddService(std::move(window));
  EXPECT_TRUE(renderer.isWindow());
  EXPECT_FALSE(renderer.accelerated()) << renderer.deviceName();
  // A window's pixels are on its device: nothing is at hand until a frame is read back.
  scene.RunFrame(1.0f / 60);
  EXPECT_FALSE(renderer.SaveScreenshot("never_written.png"));
  renderer.SetReadBack(true);
  SceneObject& eye = scene.CreateObject("Main Camera");
  Camera& camera = eye.AddComponent<Camera>();
  camera.background = {0, 0, 1, 1};
  auto sprite = Sprite::WholeTexture(Texture::Solid("s", 20, 20, 0xFFFF0000u), 10);
  SceneObject& object = scene.CreateObject("sprite");
  object.AddComponent<SpriteRenderer>().SetSprite(sprite.get());
  camera.orthographicSize = 6;  // 10 pixels per unit in 120 pixels

  scene.RunFrame(1.0f / 60);
  EXPECT_EQ(renderer.framesDrawn(), 2);
  EXPECT_EQ(camera.screenSize(), (Vec2{160, 120}));
  EXPECT_EQ(renderer.PixelAt(80, 60), 0xFF0000u);
  EXPECT_EQ(renderer.PixelAt(5, 5), 0x0000FFu);

  const auto dir = TempDir("window");
  const std::string path = (dir / "window.png").string();
  ASSERT_TRUE(renderer.SaveScreenshot(path));
  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(PngPixel(png, 80, 60), 0xFF0000u);
  EXPECT_EQ(PngPixel(png, 5, 5), 0x0000FFu);
  SDL_FreeSurface(png);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
