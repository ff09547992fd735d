#include "game/placement/CameraView.hpp"

#include <algorithm>

namespace farm {

namespace {

// Tiles across the shorter side of the screen at the nearest zoom.
constexpr float kNearestTiles = 3;

float Aspect(engine::Vec2 screen) {
  return screen.y > 0 ? screen.x / screen.y : 1.0f;
}

// How far the centre may stray from the plot's centre along one axis: while the view is at
// most half as long as the plot it stays over the plot, and a longer view may leave at most
// half of the plot off the screen.
float Slack(float plot_half, float view_half) {
  return 2 * view_half <= plot_half ? plot_half - view_half : view_half;
}

}  // namespace

FitView FitWholePlot(const PlotBox& plot, const ScreenBands& screen) {
  FitView fit;
  fit.centre = plot.centre();
  const float free_h = std::max(1.0f, screen.size.y - screen.top - screen.bottom);
  const float free_w = std::max(1.0f, screen.size.x - 2 * screen.side);
  if (plot.width() <= 0 || plot.height() <= 0 || screen.size.y <= 0) return fit;
  const float pixels_per_unit = std::min(free_h / plot.height(), free_w / plot.width());
  fit.orthographicSize = screen.size.y / (2 * pixels_per_unit);
  // The free band's middle lies (top - bottom) / 2 pixels below the screen's: the camera
  // looks that much higher so that the plot lands in it.
  fit.centre.y += (screen.top - screen.bottom) / 2 / pixels_per_unit;
  return fit;
}

float NearestOrthographicSize(engine::Vec2 screen, engine::Vec2 tile) {
  const float aspect = Aspect(screen);
  if (aspect >= 1) return kNearestTiles * tile.y / 2;
  return kNearestTiles * tile.x / 2 / aspect;
}

PlotBox PanBounds(const PlotBox& plot, float orthographicSize, engine::Vec2 screen) {
  const engine::Vec2 c = plot.centre();
  const float dx = Slack(plot.width() / 2, orthographicSize * Aspect(screen));
  const float dy = Slack(plot.height() / 2, orthographicSize);
  return {c.x - dx, c.y - dy, c.x + dx, c.y + dy};
}

}  // namespace farm
