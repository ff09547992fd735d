// How the game's own scene is drawn, played at a phone's size (2400 × 1080): headless by the
// software renderer, and in a window by the graphics device (Mesa on a virtual X display).
// Frames in which nothing changed are not drawn again, and none of those left undrawn differs
// from what drawing it would have given; the graphics device draws the same picture as the
// software renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/play/PlayRun.hpp"
#include "tests/play/Screenshot.hpp"
#include "tests/play/VirtualDisplay.hpp"

namespace farm::play {
namespace {

constexpr const char* kScript = "tests/play/scripts/drawing_views.json";
constexpr const char* kOptions = "--seed 1 --size 2400x1080";

// The runs are made when a test first needs them (ctest runs every test on its own).
class DrawingViews : public ::testing::Test {
 protected:
  static void TearDownTestSuite() {
    window_.reset();
    display_.reset();
    headless_.reset();
  }
  static PlayRun& Headless() {
    if (headless_ == nullptr) {
      headless_ = std::make_unique<PlayRun>("", kScript, std::filesystem::path(),
                                            std::string(kOptions) + " --check-idle-frames");
    }
    return *headless_;
  }
  static VirtualDisplay& Display() {
    if (display_ == nullptr) display_ = std::make_unique<VirtualDisplay>(2400, 1080);
    return *display_;
  }
  static PlayRun& Window() {
    if (window_ == nullptr) {
      window_ = std::make_unique<PlayRun>("", kScript, std::filesystem::path(), kOptions,
                                          Display().name());
    }
    return *window_;
  }
  static std::int64_t Drawn(PlayRun& run, const std::string& dump) {
    return run.Dump(dump)["drawing"].value("framesDrawn", std::int64_t{-1});
  }

 private:
  static inline std::unique_ptr<PlayRun> headless_;
  static inline std::unique_ptr<VirtualDisplay> display_;
  static inline std::unique_ptr<PlayRun> window_;
};

TEST_F(DrawingViews, AFrameInWhichNothingChangedIsNotDrawnAgainAndWouldLookTheSame) {
  PlayRun& headless = Headless();
  ASSERT_TRUE(headless.ok()) << headless.failure();
  // Each view left alone for seconds: only what changes on it is drawn.
  struct Idle {
    const char* from;
    const char* to;
    std::int64_t least;
    std::int64_t most;
  };
  const Idle idles[] = {
      {"01_plot.json", "02_plot_idle.json", 0, 0},
      {"03_shop.json", "04_shop_idle.json", 0, 0},
      // The ring's time left changes every second.
      {"06_ring.json", "07_ring_idle.json", 1, 3},
      {"08_inventory.json", "09_inventory_idle.json", 0, 3},
  };
  for (const Idle& idle : idles) {
    SCOPED_TRACE(idle.from);
    const std::int64_t frames = headless.Dump(idle.to)["frame"].get<std::int64_t>() -
                                headless.Dump(idle.from)["frame"].get<std::int64_t>();
    ASSERT_GE(frames, 100);
    const std::int64_t drawn = Drawn(headless, idle.to) - Drawn(headless, idle.from);
    EXPECT_GE(drawn, idle.least);
    EXPECT_LE(drawn, idle.most) << "of " << frames << " frames";
  }
  const nlohmann::json drawing = headless.Dump("09_inventory_idle.json")["drawing"];
  EXPECT_GT(drawing.value("framesSkipped", 0), 500);
  // Every undrawn frame of the run was drawn anyway and compared with the one kept.
  EXPECT_EQ(drawing.value("staleSkips", -1), 0);
}

TEST_F(DrawingViews, AWindowIsDrawnByTheGraphicsDeviceAsTheSoftwareRendererDrawsHeadless) {
  ASSERT_TRUE(Display().ok()) << Display().failure();
  PlayRun& window = Window();
  ASSERT_TRUE(window.ok()) << window.failure();
  PlayRun& headless = Headless();
  ASSERT_TRUE(headless.ok()) << headless.failure();
  const nlohmann::json drawing = window.Dump("09_inventory_idle.json")["drawing"];
  EXPECT_TRUE(drawing.value("accelerated", false)) << drawing.dump();
  EXPECT_GT(drawing.value("framesSkipped", 0), 500);
  // The pictures went to the device once; drawing the shop open and shut again copies nothing
  // (a software window would copy 10 MB a frame).
  const auto bytes = [&](const char* dump) {
    return window.Dump(dump)["drawing"].value("bytesUploaded", std::uint64_t{0});
  };
  EXPECT_GT(bytes("01_plot.json"), 0u);
  EXPECT_LT(bytes("04_shop_idle.json") - bytes("01_plot.json"), 16u << 20)
      << "the shop's pictures and texts, once";
  EXPECT_EQ(bytes("02_plot_idle.json"), bytes("01_plot.json"));

  // The same views drawn both ways: the devices round and filter a little differently at edges.
  for (const char* view :
       {"01_plot.png", "03_shop.png", "05_buy_window.png", "06_ring.png", "08_inventory.png"}) {
    SCOPED_TRACE(view);
    const Screenshot soft((headless.out() / view).string());
    const Screenshot device((window.out() / view).string());
    ASSERT_TRUE(soft.Loaded() && device.Loaded());
    ASSERT_EQ(device.Width(), soft.Width());
    ASSERT_EQ(device.Height(), soft.Height());
    long differing = 0;
    for (int y = 0; y < soft.Height(); ++y) {
      for (int x = 0; x < soft.Width(); ++x) {
        const Rgb a = soft.At(x, y);
        const Rgb b = device.At(x, y);
        const int most = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        if (most > 8) ++differing;
      }
    }
    const double share = static_cast<double>(differing) / (soft.Width() * soft.Height());
    std::cout << view << ": " << differing << " pixels (" << share * 100
              << "%) differ by more than 8 levels\n";
    EXPECT_LE(share, 0.01);
  }
}

}  // namespace
}  // namespace farm::play
