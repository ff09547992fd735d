/*
 * Checks which screen rectangle an element gets from its canvas, its anchors and its parents. A
 * canvas turns the screen size into a scale. The anchors take shares of the parent's rectangle,
 * and offsets and sizes in reference pixels are multiplied by that scale. The first tests go
 * through this sum case by case, the next ones change something after a rectangle has been read
 * and expect the new answer at once, and the last ones look at the canvases themselves: their
 * drawing order and how they follow the camera's screen. Reading a rectangle needs no frame, but
 * following the camera does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/PortraitLayout.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace engine {
namespace {

using testing::AddCentred;
using testing::AddElement;
using testing::ExpectRect;

// One row of the table: the canvas's settings, the element's anchors and the rectangle expected,
// given as left, top, width and height in screen pixels. The reference size is not part of it, so
// the rows rely on the canvas's default of 1280 x 720.
struct LayoutCase {
  const char* name;
  Vec2 screen;
  Canvas::ScaleMode mode;
  float match;
  Vec2 anchorMin, anchorMax, pivot, anchored, size;
  ScreenRect expected;
};

// Empty on purpose: a test builds its own scene from the row it is given.
class CanvasLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CanvasLayout, PlacesAndSizesTheElement) {
  const LayoutCase& c = GetParam();
  Scene scene;
  Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
  canvas.scaleMode = c.mode;
  canvas.matchWidthOrHeight = c.match;
  canvas.SetScreenSize(c.screen);
  // The element is added once the canvas has its mode and screen, so this covers the first
  // placement; a later change of screen is tested further down.
  RectTransform& rt =
      AddElement(canvas.object(), "E", c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.size);
  ExpectRect(rt.rect(), c.expected);
}

// The scale of the half-way match: a 2560 x 720 screen is 2 times the reference width and 1 times
// its height, and the geometric mean of 2 and 1 is the root of 2.
const float kRoot2 = std::sqrt(2.0f);

// A size is the anchors' span of the parent plus sizeDelta times the scale.
// BottomRightCornerScaled has scale 2: the anchor at (2560, 1440) less 20 is (2540, 1420), and the
// pivot (1, 1) takes off the full 100, giving (2440, 1320). Shrink takes the smaller of the two
// ratios. ShorterSide compares short side with short and long with long: 1080 x 2400 gives the
// smaller of 1.5 and 1.875, so 150 px either way up, and 1024 x 768 the smaller of 1.07 and 0.8,
// so 80 px.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasLayout,
    ::testing::Values(LayoutCase{"CentredAtReferenceSize",
                                 {1280, 720},
                                 Canvas::ScaleMode::Shrink,
                                 1,
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {100, 100},
                                 {590, 310, 100, 100}},
                      LayoutCase{"CentredOnDoubleScreen",
                                 {2560, 1440},
                                 Canvas::ScaleMode::Shrink,
                                 1,
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {100, 100},
                                 {1180, 620, 200, 200}},
                      LayoutCase{"TopLeftCornerWithOffset",
                                 {1280, 720},
                                 Canvas::ScaleMode::Shrink,
                                 1,
                                 {0, 0},
                                 {0, 0},
                                 {0, 0},
                                 {10, 20},
                                 {50, 40},
                                 {10, 20, 50, 40}},
                      LayoutCase{"BottomRightCornerScaled",
                                 {2560, 1440},
                                 Canvas::ScaleMode::Shrink,
                                 1,
                                 {1, 1},
                                 {1, 1},
                                 {1, 1},
                                 {-10, -10},
                                 {50, 50},
                                 {2440, 1320, 100, 100}},
                      LayoutCase{"StretchedWithMargins",
                                 {1280, 720},
                                 Canvas::ScaleMode::Shrink,
                                 1,
                                 {0, 0},
                                 {1, 1},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {-20, -20},
                                 {10, 10, 1260, 700}},
                      LayoutCase{"StretchedWidthOnWideScreen",
                                 {2560, 720},
                                 Canvas::ScaleMode::Shrink,
                                 1,
                                 {0, 1},
                                 {1, 1},
                                 {0.5f, 1},
                                 {0, 0},
                                 {0, 60},
                                 {0, 660, 2560, 60}},
                      LayoutCase{"ShrinkTakesTheSmallerRatio",
                                 {2560, 720},
                                 Canvas::ScaleMode::Shrink,
                                 1,
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {100, 100},
                                 {1230, 310, 100, 100}},
                      LayoutCase{"MatchWidth",
                                 {2560, 720},
                                 Canvas::ScaleMode::MatchWidthOrHeight,
                                 0,
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {100, 100},
                                 {1180, 260, 200, 200}},
                      LayoutCase{
                          "MatchHalfWayIsGeometricMean",
                          {2560, 720},
                          Canvas::ScaleMode::MatchWidthOrHeight,
                          0.5f,
                          {0.5f, 0.5f},
                          {0.5f, 0.5f},
                          {0.5f, 0.5f},
                          {0, 0},
                          {100, 100},
                          {1280 - 50 * kRoot2, 360 - 50 * kRoot2, 100 * kRoot2, 100 * kRoot2}},
                      LayoutCase{"ShorterSideUprightKeepsTheScaleOfTheSamePhoneSideways",
                                 {720, 1280},
                                 Canvas::ScaleMode::ShorterSide,
                                 1,
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {100, 100},
                                 {310, 590, 100, 100}},
                      LayoutCase{"ShorterSideUprightWidePhone",
                                 {1080, 2400},
                                 Canvas::ScaleMode::ShorterSide,
                                 1,
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {100, 100},
                                 {465, 1125, 150, 150}},
                      LayoutCase{"ShorterSideSidewaysWidePhone",
                                 {2400, 1080},
                                 Canvas::ScaleMode::ShorterSide,
                                 1,
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {100, 100},
                                 {1125, 465, 150, 150}},
                      LayoutCase{"ShorterSideFourByThreeFollowsTheLongerSide",
                                 {1024, 768},
                                 Canvas::ScaleMode::ShorterSide,
                                 1,
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {100, 100},
                                 {472, 344, 80, 80}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// A canvas left at its defaults, 1280 x 720 at scale 1. The tests here set any other screen size
// on the canvas by hand, without a camera.
class ElementLayout : public ::testing::Test {
 protected:
  Scene scene;
  Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
};

// The panel ends at (500, 400), so the corner element, pivoted at its own bottom right, starts 50
// px before that. The filling one is 400 - 10 by 300 - 10, centred on (300, 250).
TEST_F(ElementLayout, ChildAnchorsReferToTheParentRectangle) {
  RectTransform& panel =
      AddElement(canvas.object(), "Panel", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300});
  RectTransform& corner =
      AddElement(panel.object(), "Corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
  RectTransform& fill =
      AddElement(panel.object(), "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
  ExpectRect(corner.rect(), {450, 350, 50, 50});
  ExpectRect(fill.rect(), {105, 105, 390, 290});
}

// The centred window shrinks about (640, 360): 200 x 100 from (540, 310). The icon hangs on the
// window's top left corner, so it must move there as well as shrink to 20 x 20.
TEST_F(ElementLayout, ScalingAWindowScalesItsChildrenAroundItsPivot) {
  RectTransform& window = AddCentred(canvas.object(), "Window", {400, 200});
  RectTransform& icon =
      AddElement(window.object(), "Icon", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {40, 40});
  window.transform().SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect(window.rect(), {540, 310, 200, 100});
  ExpectRect(icon.rect(), {540, 310, 20, 20});
  // At scale zero the child collapses onto the window's pivot and must still give a proper
  // rectangle there, with no size.
  window.transform().SetLocalScale({0, 0, 1});
  ExpectRect(icon.rect(), {640, 360, 0, 0});
}

TEST_F(ElementLayout, NewScreenSizeKeepsOffsetsFromAnchorsInReferencePixels) {
  RectTransform& corner =
      AddElement(canvas.object(), "Corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 40});
  RectTransform& moved = AddCentred(canvas.object(), "Moved", {100, 100});
  // Moving the transform places the element's pivot, here its centre, in screen pixels. The move
  // has to find its way back into the anchored offset, or the next layout would lose it.
  moved.transform().SetPosition({670, 360, 0});  // 30 px right of its anchor
  // The scale goes from 1 to 2, so the corner's margin of 10 becomes 20 and the 30 px of the moved
  // element become 60.
  canvas.SetScreenSize({2560, 1440});
  ExpectRect(corner.rect(), {2560 - 20 - 200, 20, 200, 80});
  ExpectRect(moved.rect(), {1280 + 60 - 100, 720 - 100, 200, 200});
  // The offset is kept in reference pixels: 60 px on the doubled screen are still 30 here.
  EXPECT_NEAR(moved.anchoredPosition.x, 30, 1e-3f);
}

TEST_F(ElementLayout, CopyMadeAtRunTimeTakesItsAnchoredPlace) {
  // The template stands in no scene and under no canvas, so there is no screen place it could pass
  // on; a copy has only the anchored fields to go by.
  auto templ = std::make_unique<SceneObject>("Template");
  RectTransform& rt = templ->AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 0};
  rt.pivot = {0, 0};
  rt.anchoredPosition = {15, 25};
  rt.sizeDelta = {10, 10};
  canvas.SetScreenSize({2560, 1440});
  // The screen is twice the reference size, so (15, 25) lands at (30, 50) and the size 10 becomes
  // 20.
  SceneObject& copy = scene.Copy(*templ, &canvas.object());
  ExpectRect(copy.GetComponent<RectTransform>()->rect(), {30, 50, 20, 20});
  // A position given to the copy is the plot's business: the anchors still place the element.
  SceneObject& placed = scene.Copy(*templ, &canvas.object(), {500, 400, 0});
  ExpectRect(placed.GetComponent<RectTransform>()->rect(), {30, 50, 20, 20});
  // Moved after the copy, it stays where it was put through the frames that follow.
  placed.transform().SetPosition({500, 400, 0});
  // The frame must not lay the copy out anew: it would pull the element back to (30, 50).
  scene.RunFrame(0.1f);
  ExpectRect(placed.GetComponent<RectTransform>()->rect(), {500, 400, 20, 20});
}

// What an element's rectangle takes from the hierarchy is kept between frames: every kind of
// change it depends on must still show in the next rectangle read. The element "Fill" fills
// the panel {100, 100, 400, 300} less 5 px a side, on a 1280 x 720 canvas (scale 1); its
// rectangle is read (and a frame run) before the change.
struct KeptLayout {
  // The members build on one another: the canvas is made in the scene, the panel below the canvas,
  // the filling element below the panel. They are initialised in the order they are declared, so
  // that order must be kept.
  Scene scene;
  Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
  RectTransform& panel =
      AddElement(canvas.object(), "Panel", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300});
  // A second parent of another size, there for the cases that move the filling element below it.
  RectTransform& other =
      AddElement(canvas.object(), "Other", {0, 0}, {0, 0}, {0, 0}, {600, 100}, {200, 200});
  RectTransform& fill =
      AddElement(panel.object(), "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
};

// A change to make and the rectangle that "Fill" must have after it.
struct KeptLayoutCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can capture nothing; what they change
  // they reach through the KeptLayout passed in.
  void (*change)(KeptLayout&);
  ScreenRect expected;
};

// The layout is built inside the test and not here, so a case starts from fresh objects.
class KeptRectangle : public ::testing::TestWithParam<KeptLayoutCase> {};

// The rectangle is read twice after the change: at once, when only the kept values could be out of
// date, and after a frame, which must not shift the element again.
TEST_P(KeptRectangle, FollowsTheChange) {
  KeptLayout layout;
  ExpectRect(layout.fill.rect(), {105, 105, 390, 290});
  layout.scene.RunFrame(0.1f);
  ExpectRect(layout.fill.rect(), {105, 105, 390, 290});
  GetParam().change(layout);
  ExpectRect(layout.fill.rect(), GetParam().expected);
  layout.scene.RunFrame(0.1f);
  ExpectRect(layout.fill.rect(), GetParam().expected);
}

// Two kinds of change differ in their numbers. Moving or scaling a parent, or a new screen size,
// carries the element's place along. Editing a field or the parent only changes the size, and the
// rectangle is then drawn up around the place the element already has, its pivot at (300, 250).
INSTANTIATE_TEST_SUITE_P(
    Cases, KeptRectangle,
    ::testing::Values(
        KeptLayoutCase{"ParentMoved",
                       [](KeptLayout& l) {
                         // The panel's pivot is its top left corner, so it now starts at (200,
                         // 150) and the 5 px margin gives (205, 155).
                         l.panel.transform().SetPosition({200, 150, 0});
                       },
                       {205, 155, 390, 290}},
        KeptLayoutCase{"ParentScaled",
                       [](KeptLayout& l) {
                         // The margin is scaled too: the panel is 200 x 150 from (100, 100), and
                         // the element starts 2.5 px inside it.
                         l.panel.transform().SetLocalScale({0.5f, 0.5f, 1});
                       },
                       {102.5f, 102.5f, 195, 145}},
        // The fields are the element's and its parents' own: edited, they show at once.
        KeptLayoutCase{"ParentSizeEdited",
                       [](KeptLayout& l) {
                         // The new size is 200 - 10 by 100 - 10. The centre stays at (300, 250),
                         // so the left edge is 300 - 95 = 205 and the top 250 - 45 = 205.
                         l.panel.sizeDelta = {200, 100};
                       },
                       {205, 205, 190, 90}},
        KeptLayoutCase{"AnchorsEdited",
                       [](KeptLayout& l) {
                         // The anchors now span half of the panel's width: 200 - 10 = 190, still
                         // centred on 300. The height is untouched.
                         l.fill.anchorMin = {0.5f, 0};
                       },
                       {205, 105, 190, 290}},
        KeptLayoutCase{"PivotEdited",
                       [](KeptLayout& l) {
                         // The place (300, 250) stays and becomes the top left corner instead of
                         // the centre.
                         l.fill.pivot = {0, 0};
                       },
                       {300, 250, 390, 290}},
        KeptLayoutCase{"ScreenResized",
                       [](KeptLayout& l) {
                         // This lays everything out again at scale 2: the panel is at (200, 200)
                         // with 800 x 600, and the margin is 10.
                         l.canvas.SetScreenSize({2560, 1440});
                       },
                       {210, 210, 780, 580}},
        // The scale changes without a new layout: the places stay, the sizes follow.
        KeptLayoutCase{"CanvasScaleEdited",
                       [](KeptLayout& l) {
                         // The scale becomes 1280 / 640 = 2, so the size doubles to 780 x 580
                         // around the old centre: 300 - 390 = -90 and 250 - 290 = -40.
                         l.canvas.referenceResolution = {640, 360};
                       },
                       {-90, -40, 780, 580}},
        KeptLayoutCase{"CanvasMoved",
                       [](KeptLayout& l) {
                         // The canvas starts at the origin, so what hangs below it shifts by
                         // exactly (10, 20).
                         l.canvas.transform().SetPosition({10, 20, 0});
                       },
                       {115, 125, 390, 290}},
        KeptLayoutCase{"Reparented",
                       [](KeptLayout& l) { l.fill.object().SetParent(&l.other.object()); },
                       {205, 155, 190, 190}},
        // A move alone keeps the parents found; one with another change finds them again.
        KeptLayoutCase{"MovedThenReparented",
                       [](KeptLayout& l) {
                         l.panel.transform().SetPosition({200, 150, 0});
                         // Reading between the two changes matters: it has the move taken in by
                         // itself first, so that the new parent comes as a separate change to a
                         // rectangle already kept.
                         ExpectRect(l.fill.rect(), {205, 155, 390, 290});
                         // The element keeps its centre at (400, 300) and takes its size from the
                         // new parent: 200 - 10 on both sides, so it starts at (305, 205).
                         l.fill.object().SetParent(&l.other.object());
                       },
                       {305, 205, 190, 190}},
        // Without the panel's rectangle the canvas is the layout parent.
        KeptLayoutCase{"ParentLosesItsRectangle",
                       [](KeptLayout& l) { l.panel.object().RemoveComponent(l.panel); },
                       {-335, -105, 1270, 710}},
        // A canvas on the element's own object makes its rectangle the screen.
        KeptLayoutCase{"GetsACanvas",
                       [](KeptLayout& l) {
                         // The size is the 640 x 480 screen, with neither anchors nor sizeDelta in
                         // it. It is centred on the place the element had, (300, 250).
                         l.fill.object().AddComponent<Canvas>().SetScreenSize({640, 480});
                       },
                       {300 - 320, 250 - 240, 640, 480}}),
    [](const ::testing::TestParamInfo<KeptLayoutCase>& info) {
      // GoogleTest makes this part of the test's name, so the names in the table must be unique
      // and hold only letters, digits and underscores.
      return std::string(info.param.name);
    });

// An element with a portrait layout takes it when the screen turns upright and its own again
// when it turns back; what the portrait layout leaves out stays as in landscape, and children
// are laid out in their parent's new rectangle.
TEST_F(ElementLayout, APortraitLayoutIsTakenWhenTheScreenTurns) {
  // In this mode 1280 x 720 and 720 x 1280 have the same scale, 1, so the differences checked
  // below come from the portrait layout and not from the scale.
  canvas.scaleMode = Canvas::ScaleMode::ShorterSide;
  RectTransform& window = AddCentred(canvas.object(), "Window", {1000, 500}, {0, 50});
  PortraitLayout& upright = window.object().AddComponent<PortraitLayout>();
  // Only the size is given. The centred anchors and the offset of 50 px downwards are left out, so
  // they must carry over from landscape.
  upright.sizeDelta = {700, 900};
  RectTransform& close =
      AddElement(window.object(), "CloseB", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {64, 64});
  ExpectRect(window.rect(), {140, 160, 1000, 500});

  canvas.SetScreenSize({720, 1280});
  // Centred on (360, 640 + 50): 360 - 350 = 10 and 690 - 450 = 240.
  ExpectRect(window.rect(), {10, 240, 700, 900});
  // The button has no portrait layout of its own; it follows the window's right edge, now at 710,
  // and its top at 240.
  ExpectRect(close.rect(), {710 - 10 - 64, 250, 64, 64});
  // A resize that keeps the orientation keeps the portrait layout.
  canvas.SetScreenSize({1080, 1920});
  // The scale is 1080 / 720 = 1.5. The offset grows to 75, so the centre is (540, 1035), and half
  // of 1050 x 1350 is taken off.
  ExpectRect(window.rect(), {15, 360, 1050, 1350});

  // Turning back must restore the landscape size of 1000 x 500, which therefore may not be lost
  // while the portrait one is in use.
  canvas.SetScreenSize({1280, 720});
  ExpectRect(window.rect(), {140, 160, 1000, 500});
  ExpectRect(close.rect(), {1140 - 10 - 64, 170, 64, 64});
}

// The canvases are taken from the scene's list of them: by sorting order, ties in scene order
// (not the order they were made in), and only those drawn (active, switched on, under no other
// canvas).
TEST(CanvasOrder, CanvasesDrawBySortingOrderThenSceneOrder) {
  Scene scene;
  Canvas& top = scene.CreateObject("Top").AddComponent<Canvas>();
  // Made first but drawn last: the sorting order counts before the place in the scene.
  top.sortingOrder = 5;
  Canvas& first = scene.CreateObject("First").AddComponent<Canvas>();
  Canvas& later = scene.CreateObject("Later").AddComponent<Canvas>();
  // Moved below a root made after `later`: now after it in scene order.
  first.object().SetParent(&scene.CreateObject("Holder"));
  // This canvas lies two levels below `later`, with a plain object between them, so looking at the
  // direct parent alone would not be enough to leave it out.
  scene.CreateObject("Inner", &later.object().CreateChild("Panel")).AddComponent<Canvas>();
  SceneObject& hidden = scene.CreateObject("Hidden");
  hidden.AddComponent<Canvas>();
  hidden.SetActive(false);
  scene.CreateObject("Off").AddComponent<Canvas>().SetEnabled(false);
  SceneObject& removed = scene.CreateObject("Removed");
  // A canvas that has been taken off its object must be gone from the scene's list as well.
  removed.RemoveComponent(removed.AddComponent<Canvas>());
  // `first` comes after `later` because its new root "Holder" was made after it, although the
  // canvas itself is older.
  EXPECT_EQ(Canvas::InDrawingOrder(scene), (std::vector<Canvas*>{&later, &first, &top}));
}

// The canvases follow the main camera's screen at every frame's start, and lay their elements
// out only when that size changes: an element moved by code stays where it was put.
TEST(CanvasOrder, ElementsAreLaidOutOnlyWhenTheScreenChanges) {
  Scene scene;
  // Here the screen size comes from the camera while frames run, where the tests above call
  // SetScreenSize on the canvas.
  scene.AddService(std::make_unique<EventSystem>());
  Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
  camera.SetScreenSize({1280, 720});
  Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
  RectTransform& moved = AddCentred(canvas.object(), "Moved", {100, 100});
  // The canvas takes the camera's size in this frame. Running it before the move makes sure that
  // the frames below find no new size.
  scene.RunFrame(0.1f);
  moved.transform().SetPosition({670, 360, 0});  // 30 px right of its anchor
  // Laying out again in any of these frames would put the element back on its anchor, at 590
  // instead of 620.
  for (int i = 0; i < 3; ++i) scene.RunFrame(0.1f);
  ExpectRect(moved.rect(), {620, 310, 100, 100});
  camera.SetScreenSize({2560, 1440});
  // The canvas learns the new size only in this frame. The 30 px the element was moved by are kept
  // as an offset and doubled with the scale.
  scene.RunFrame(0.1f);
  EXPECT_EQ(canvas.screenSize(), (Vec2{2560, 1440}));
  ExpectRect(moved.rect(), {1280 + 60 - 100, 720 - 100, 200, 200});
}

// The canvases that follow the camera's screen are looked for again only when the scene
// reports a change; each way a canvas can start to count must still reach it.
TEST(CanvasOrder, ACanvasThatComesLaterFollowsTheScreenToo) {
  // Four canvases start to count in four ways: made new, switched on, made active, and moved out
  // from under another canvas. The first frames run while three of them do not count yet.
  Scene scene;
  scene.AddService(std::make_unique<EventSystem>());
  Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
  camera.SetScreenSize({1280, 720});
  scene.CreateObject("First").AddComponent<Canvas>();
  Canvas& off = scene.CreateObject("Off").AddComponent<Canvas>();
  off.SetEnabled(false);
  SceneObject& hidden = scene.CreateObject("Hidden");
  Canvas& inactive = hidden.AddComponent<Canvas>();
  hidden.SetActive(false);
  Canvas& outer = scene.CreateObject("Outer").AddComponent<Canvas>();
  Canvas& inner = scene.CreateObject("Inner", &outer.object()).AddComponent<Canvas>();
  scene.RunFrame(0.1f);
  // A second size, with no change to the canvases in between, so the ones found in the first frame
  // are in use when the changes come.
  camera.SetScreenSize({2400, 1080});
  scene.RunFrame(0.1f);

  Canvas& added = scene.CreateObject("Added").AddComponent<Canvas>();
  off.SetEnabled(true);
  hidden.SetActive(true);
  // Without a parent the canvas is a root of its own and no longer part of the outer one.
  inner.object().SetParent(nullptr);
  // The new size comes together with the changes, so a canvas still missing from those found would
  // be left with an older size.
  camera.SetScreenSize({1080, 2400});
  scene.RunFrame(0.1f);
  for (const Canvas* canvas : {&added, &off, &inactive, &inner}) {
    // The object's name is printed on failure, as it tells which of the four ways did not get
    // through.
    EXPECT_EQ(canvas->screenSize(), (Vec2{1080, 2400})) << canvas->object().name();
  }
}

}  // namespace
}  // namespace engine
