/*
 * Builds small canvases in a scene, draws them into a recording painter and checks the order,
 * rectangles, colours and clips of the recorded calls. The painter only appends, so a test that
 * draws twice finds both frames one after the other unless it clears the list. The slider and most
 * scrolling tests draw nothing and read the widgets' state and rectangles directly. Expected
 * rectangles are in screen pixels, which at a screen of 2560 by 1440 are two to a layout unit.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasDrawing.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Shadow.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace engine {
namespace {

using testing::AddCentred;
using testing::AddElement;
using testing::ExpectRect;
using testing::RecordingPainter;

// The canvas reference is initialised from the scene, so the scene has to stay declared before it.
class Widgets : public ::testing::Test {
 protected:
  Scene scene;
  Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
  RecordingPainter painter;
};

// Drawing goes depth first: Back, then Front, then Front's child Label. The two images are told
// apart by colour, since both are recorded as "image".
TEST_F(Widgets, LaterSiblingsDrawOnTopAndChildrenAfterParents) {
  AddCentred(canvas.object(), "Back", {100, 100}).object().AddComponent<Image>();
  RectTransform& front = AddCentred(canvas.object(), "Front", {50, 50});
  front.object().AddComponent<Image>().color = Color::Red();
  AddCentred(front.object(), "Label", {50, 20}).object().AddComponent<Text>().text = "Ок";
  DrawCanvases(scene, painter);
  ASSERT_EQ(painter.calls.size(), 3u);
  EXPECT_EQ(painter.calls[0].color, Color::White());
  EXPECT_EQ(painter.calls[1].color, Color::Red());
  EXPECT_EQ(painter.calls[2].what, "Ок");
}

// Two separate ways of hiding: deactivating an object takes its whole subtree with it, even a
// child that is itself active, while "Off" stays active and only its Image is disabled.
TEST_F(Widgets, InactiveObjectsAndSwitchedOffGraphicsAreNotDrawn) {
  RectTransform& hidden = AddCentred(canvas.object(), "Hidden", {10, 10});
  hidden.object().AddComponent<Image>();
  AddCentred(hidden.object(), "Child", {10, 10}).object().AddComponent<Image>();
  hidden.object().SetActive(false);
  AddCentred(canvas.object(), "Off", {10, 10}).object().AddComponent<Image>().SetEnabled(false);
  DrawCanvases(scene, painter);
  EXPECT_TRUE(painter.calls.empty());
}

TEST_F(Widgets, TextDrawsInItsRectangleScaledWithTheCanvasAndTheObject) {
  canvas.SetScreenSize({2560, 1440});
  RectTransform& rt =
      AddElement(canvas.object(), "MoneyT", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {45, 40});
  Text& text = rt.object().AddComponent<Text>();
  text.text = "Деньги\n100";
  text.fontSize = 10;
  text.color = Color::Green();
  text.alignment = TextAlignment::LowerRight;
  text.wrap = false;
  DrawCanvases(scene, painter);
  // Only the object's scale changes between the two draws. The font size goes from 10 * 2 = 20
  // with the canvas scale alone to 10 * 2 * 0.5 = 10.
  rt.transform().SetLocalScale({0.5f, 0.5f, 1});
  DrawCanvases(scene, painter);
  // One call for each draw: the text reaches the painter whole, with its line break still in it.
  ASSERT_EQ(painter.calls.size(), 2u);
  const auto& full = painter.calls[0];
  EXPECT_EQ(full.what, "Деньги\n100");
  ExpectRect(full.rect, {10, 10, 90, 80});
  EXPECT_EQ(full.style.size, 20);
  EXPECT_EQ(full.style.color, Color::Green());
  EXPECT_EQ(full.style.horizontal, HorizontalAlign::Right);
  EXPECT_EQ(full.style.vertical, VerticalAlign::Bottom);
  EXPECT_FALSE(full.style.wrap);
  EXPECT_EQ(painter.calls[1].style.size, 10);
}

TEST_F(Widgets, FadeGroupOpacityMultipliesItsSubtree) {
  RectTransform& group = AddCentred(canvas.object(), "Group", {100, 100});
  group.object().AddComponent<FadeGroup>().opacity = 0.5f;
  RectTransform& inner = AddCentred(group.object(), "Inner", {10, 10});
  inner.object().AddComponent<FadeGroup>().opacity = 0.5f;
  inner.object().AddComponent<Image>().color = {1, 1, 1, 0.8f};
  AddCentred(canvas.object(), "Outside", {10, 10}).object().AddComponent<Image>();
  DrawCanvases(scene, painter);
  ASSERT_EQ(painter.calls.size(), 2u);
  // Nested groups multiply with each other and with the graphic's own alpha: 0.8 * 0.5 * 0.5 =
  // 0.2. The image outside the groups keeps 1.
  EXPECT_FLOAT_EQ(painter.calls[0].color.a, 0.2f);
  EXPECT_FLOAT_EQ(painter.calls[1].color.a, 1.0f);
}

// The button changes the colour of the Image on its own object. The image is left white, so the
// disabled colour comes through exactly.
TEST_F(Widgets, DisabledButtonLooksGreyed) {
  RectTransform& rt = AddCentred(canvas.object(), "OkB", {100, 40});
  rt.object().AddComponent<Image>();
  Button& button = rt.object().AddComponent<Button>();
  DrawCanvases(scene, painter);
  button.interactable = false;
  DrawCanvases(scene, painter);
  ASSERT_EQ(painter.calls.size(), 2u);
  EXPECT_EQ(painter.calls[0].color, Color::White());
  EXPECT_EQ(painter.calls[1].color, button.disabledColor);
  EXPECT_NE(painter.calls[1].color, painter.calls[0].color);
}

TEST_F(Widgets, ShadowDrawsBeneathOffsetAndInItsColour) {
  canvas.SetScreenSize({2560, 1440});
  RectTransform& rt =
      AddElement(canvas.object(), "Icon", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20});
  rt.object().AddComponent<Image>().color = {1, 1, 1, 0.5f};
  Shadow& shadow = rt.object().AddComponent<Shadow>();
  shadow.effectDistance = {3, 4};
  DrawCanvases(scene, painter);
  ASSERT_EQ(painter.calls.size(), 2u);
  // The distance is in layout units and scales with the canvas: {3, 4} becomes {6, 8} pixels,
  // moving the shadow from {20, 20} to {26, 28}. Its size stays that of the image.
  ExpectRect(painter.calls[0].rect, {26, 28, 40, 40});
  // The shadow fades with its graphic: the image's alpha of 0.5 is multiplied into the shadow's
  // own.
  EXPECT_EQ(painter.calls[0].color, (Color{0, 0, 0, 0.25f}));
  ExpectRect(painter.calls[1].rect, {20, 20, 40, 40});
}

// A text and its shadow go to the painter as one drawing, so it can make them one picture.
TEST_F(Widgets, AShadowedTextIsOneDrawingWithItsShadowColourAndOffset) {
  canvas.SetScreenSize({2560, 1440});
  RectTransform& rt =
      AddElement(canvas.object(), "Amount", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 30});
  Text& text = rt.object().AddComponent<Text>();
  text.text = "+25";
  text.color = {1, 0.86f, 0.25f, 0.5f};
  Shadow& shadow = rt.object().AddComponent<Shadow>();
  shadow.effectColor = {0.18f, 0.1f, 0.02f, 0.8f};
  shadow.effectDistance = {3, 4};
  DrawCanvases(scene, painter);
  ASSERT_EQ(painter.calls.size(), 1u);
  ExpectRect(painter.calls[0].rect, {20, 20, 200, 60});
  EXPECT_EQ(painter.calls[0].style.color, text.color);
  // The shadow's alpha is 0.8 * 0.5 = 0.4, its own times the text's; its other channels pass
  // through unchanged. The rectangle above is not shifted, as the offset travels separately in the
  // style.
  EXPECT_EQ(painter.calls[0].style.shadowColor, (Color{0.18f, 0.1f, 0.02f, 0.4f}));
  EXPECT_EQ(painter.calls[0].style.shadowOffset, (Vec2{6, 8}));

  // Without a shadow it has none.
  shadow.SetEnabled(false);
  // Drop the first frame, or the count below would include it.
  painter.calls.clear();
  DrawCanvases(scene, painter);
  ASSERT_EQ(painter.calls.size(), 1u);
  EXPECT_EQ(painter.calls[0].style.shadowColor.a, 0);
}

TEST(SliderTest, ValueStaysInsideTheRangeAndDrivesTheFill) {
  Scene scene;
  Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
  RectTransform& bar =
      AddElement(canvas.object(), "ExpS", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 20});
  // The fill starts with no width, both its horizontal anchors being at the bar's left edge, so
  // any width it shows comes from the slider.
  RectTransform& fill = AddElement(bar.object(), "Fill", {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0});
  Slider& slider = bar.object().AddComponent<Slider>();
  slider.fillRect = Ref<RectTransform>(fill);
  // The maximum comes first because SetValue clamps against the range in force at the time: 150
  // becomes 100 here.
  slider.SetMaxValue(100);
  slider.SetValue(150);
  EXPECT_FLOAT_EQ(slider.value(), 100);
  ExpectRect(fill.rect(), {0, 0, 200, 20});
  slider.SetValue(25);
  // A quarter of the range fills a quarter of the bar: 25 / 100 * 200 = 50.
  ExpectRect(fill.rect(), {0, 0, 50, 20});
  slider.SetValue(-5);
  EXPECT_FLOAT_EQ(slider.value(), 0);
  slider.SetValue(80);
  slider.SetMaxValue(40);  // a new level's smaller threshold clamps the value
  EXPECT_FLOAT_EQ(slider.value(), 40);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 1);
  slider.SetMaxValue(0);  // an empty range shows an empty bar instead of dividing by zero
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0);
}

// Adds to the canvas a 200 by 100 view at {100, 100} whose content is a list 300 high. Scrolling
// down gives negative offsets, and the lowest is the view's height less the content's: 100 - 300 =
// -200.
class ScrollViews : public Widgets {
 protected:
  void SetUp() override {
    view = &AddElement(canvas.object(), "View", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    view->object().AddComponent<Image>();
    scroll = &view->object().AddComponent<ScrollView>();
    list = &AddList("List", 300);
    scroll->SetContent(list);
  }
  // The content stretches to the view's width and holds three rows of equal height, each with an
  // image; the content itself draws nothing. The new list is not scrolled until it is passed to
  // SetContent.
  RectTransform& AddList(const char* name, float height) {
    RectTransform& content =
        AddElement(view->object(), name, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, height});
    for (int i = 0; i < 3; ++i) {
      AddElement(content.object(), "Row", {0, 0}, {1, 0}, {0, 0}, {0, height / 3 * i},
                 {0, height / 3})
          .object()
          .AddComponent<Image>();
    }
    return content;
  }
  RectTransform* view = nullptr;
  ScrollView* scroll = nullptr;
  RectTransform* list = nullptr;
};

TEST_F(ScrollViews, ScrollingStaysWithinTheContent) {
  // Offsets add up and are then clamped: -150 - 500 = -650 stops at -200, and -200 + 900 = 700
  // stops at 0.
  scroll->ScrollBy({50, -150});
  EXPECT_EQ(scroll->contentOffset(), (Vec2{0, -150}));  // horizontal is off
  scroll->ScrollBy({0, -500});
  EXPECT_EQ(scroll->contentOffset(), (Vec2{0, -200}));  // the bottom reaches the view's bottom
  scroll->ScrollBy({0, 900});
  EXPECT_EQ(scroll->contentOffset(), (Vec2{0, 0}));
}

TEST_F(ScrollViews, ContentIsClippedToTheViewport) {
  scroll->ScrollBy({0, -50});
  DrawCanvases(scene, painter);
  // The background and all three rows. The last row lies at y = 100 - 50 + 200 = 250, below the
  // view's end at 200, yet it is still sent to the painter; the clip is what keeps it out of
  // sight.
  ASSERT_EQ(painter.calls.size(), 4u);
  const ScreenRect viewport{100, 100, 200, 100};
  EXPECT_EQ(painter.calls[0].clip, canvas.rect());  // the view's own background
  for (int i = 1; i < 4; ++i) EXPECT_EQ(painter.calls[i].clip, viewport);
  ExpectRect(painter.calls[1].rect, {100, 50, 200, 100});
}

// The offset of -120 belongs to the old list and must not carry over. The limit follows the new
// content too: 100 - 600 = -500.
TEST_F(ScrollViews, SwappedContentStartsAtItsTop) {
  scroll->ScrollBy({0, -120});
  list->object().SetActive(false);
  RectTransform& other = AddList("Other", 600);
  scroll->SetContent(&other);
  EXPECT_EQ(scroll->content.get(), &other);
  EXPECT_EQ(scroll->contentOffset(), (Vec2{0, 0}));
  scroll->ScrollBy({0, -1000});
  EXPECT_EQ(scroll->contentOffset(), (Vec2{0, -500}));
}

// Content of 60 in a view of 100 leaves nothing to scroll, so the offset stays at 0.
TEST_F(ScrollViews, ShorterContentSticksToTheTop) {
  RectTransform& shorter = AddList("Short", 60);
  scroll->SetContent(&shorter);
  scroll->ScrollBy({0, 30});
  EXPECT_EQ(scroll->contentOffset(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace engine
