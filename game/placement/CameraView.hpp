// How much of the plot the camera shows: the view that holds the whole plot between the
// interface's top and bottom bands, the nearest view (about three tiles across the screen's
// shorter side), and the rectangle the camera's centre may pan in so that at least half of the
// plot stays on screen. Plain arithmetic on plot units and screen pixels.
#pragma once

#include "engine/scene/Vector.hpp"

namespace farm {

// An upright rectangle of the plot, in plot units.
struct PlotBox {
  float minX = 0;
  float minY = 0;
  float maxX = 0;
  float maxY = 0;
  float width() const { return maxX - minX; }
  float height() const { return maxY - minY; }
  engine::Vec2 centre() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
};

// The screen and the bands the interface keeps at its top and bottom, in screen pixels.
struct ScreenBands {
  engine::Vec2 size{1280, 720};
  float top = 0;
  float bottom = 0;
  float side = 0;
};

// The view that shows the whole plot: the camera's half height (its orthographic size) and
// where its centre stands, so that the plot sits in the middle of the free band.
struct FitView {
  float orthographicSize = 5;
  engine::Vec2 centre{};
};

FitView FitWholePlot(const PlotBox& plot, const ScreenBands& screen);

// The half height of the nearest view: three tiles across the shorter side of the screen.
float NearestOrthographicSize(engine::Vec2 screen, engine::Vec2 tile);

// Where the camera's centre may stand for a view of this half height.
PlotBox PanBounds(const PlotBox& plot, float orthographicSize, engine::Vec2 screen);

}  // namespace farm
