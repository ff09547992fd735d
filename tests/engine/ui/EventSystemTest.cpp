// The interface event system driven through the real frame: the Pointer service's state is
// set for each frame and Scene::RunFrame runs the pointer step.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Pointer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace engine {
namespace {

using testing::AddCentred;
using testing::AddElement;
using testing::ExpectRect;

// Presses are simulated by setting the pointer state and running a frame, and the results are read
// from counters. This component counts the hooks it receives on a scene object, while button
// clicks raise a counter in the fixture. The button lies over that object, so each test can tell
// whether a press went to the interface or through it. A press and its release need separate
// frames, since the event system compares one frame with the next. The scroll tests extend the
// same fixture with a list.
class PointerLog : public ComponentOf<PointerLog> {
 public:
  static constexpr const char* kTypeName = "PointerLog";
  int downs = 0;
  int ups = 0;
  int taps = 0;
  template <class V>
  void Fields(V&) {}
  void OnPointerDown() override { ++downs; }
  void OnPointerUp() override { ++ups; }
  void OnPointerTap() override { ++taps; }
};

// A 1280 × 720 screen over the plot (72 pixels a plot unit, plot (0, 0) at the centre), a
// canvas at the reference resolution and a 2 × 2 plot object under the centre of the screen.
class PointerPath : public ::testing::Test {
 protected:
  // The bed carries two logs, one of them switched off, to show that hooks do not depend on the
  // enabled state. The label is a child of the button, so a press at the centre lands on the text
  // first and has to find its way up to the button.
  PointerPath() {
    pointer = &scene.AddService(std::make_unique<Pointer>());
    scene.AddService(std::make_unique<PhysicsWorld>());
    events = &scene.AddService(std::make_unique<EventSystem>());
    SceneObject& eye = scene.CreateObject("Camera");
    eye.transform().SetPosition({0, 0, -10});
    eye.AddComponent<Camera>();
    plot = &scene.CreateObject("Bed");
    plot->AddComponent<Collider>().size = {2, 2};
    plot_log = &plot->AddComponent<PointerLog>();
    plot_off_log = &plot->AddComponent<PointerLog>();
    plot_off_log->SetEnabled(false);
    canvas = &scene.CreateObject("Canvas").AddComponent<Canvas>();
    RectTransform& rt = AddCentred(canvas->object(), "OkB", {100, 40});
    rt.object().AddComponent<Image>();
    button = &rt.object().AddComponent<Button>();
    button->AddClick([this] { ++clicks; });
    AddCentred(rt.object(), "OkT", {60, 20}).object().AddComponent<Text>().text = "ОК";
  }

  // The pointer has to be updated before the frame runs, as the pointer step inside RunFrame reads
  // this state.
  void Frame(bool pressed, Vec2 at) {
    pointer->Update(pressed, at);
    scene.RunFrame(1.0f / 60);
  }
  // Press and release take one frame each; a single frame could not show both states.
  void Tap(Vec2 at) {
    Frame(true, at);
    Frame(false, at);
  }

  Scene scene;
  Pointer* pointer = nullptr;
  EventSystem* events = nullptr;
  SceneObject* plot = nullptr;
  PointerLog* plot_log = nullptr;
  PointerLog* plot_off_log = nullptr;
  Canvas* canvas = nullptr;
  Button* button = nullptr;
  int clicks = 0;

  // At 72 pixels a unit the bed covers 144 pixels, y 288 to 432, and the button y 340 to 380. So y
  // 420 is on the bed alone.
  static constexpr Vec2 kCentre{640, 360};   // the button, over the bed
  static constexpr Vec2 kBedOnly{640, 420};  // the bed, below the button
  static constexpr Vec2 kNothing{100, 100};  // neither
};

TEST_F(PointerPath, RaycastReportsWidgetsTopmostFirstThenSceneObjects) {
  SceneObject& front = scene.CreateObject("Tree");
  front.AddComponent<Collider>().size = {1, 1};
  front.AddComponent<SpriteRenderer>().SetSortingOrder(5);
  const std::vector<RaycastHit> hits = events->RaycastAll(scene, kCentre);
  // The label, the button, the tree and the bed all lie under the centre. Widgets come before
  // scene objects, and the tree precedes the bed by its sorting order of 5.
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].object->name(), "OkT");
  EXPECT_EQ(hits[1].object->name(), "OkB");
  EXPECT_TRUE(hits[0].isWidget && hits[1].isWidget);
  EXPECT_EQ(hits[2].object, &front);
  EXPECT_EQ(hits[3].object, plot);
  EXPECT_FALSE(hits[2].isWidget || hits[3].isWidget);
  EXPECT_TRUE(events->RaycastAll(scene, kNothing).empty());
}

// The bed is right behind the button, so any count in its log would mean that the press leaked
// through the interface.
TEST_F(PointerPath, PressOnAWidgetClicksItAndNeverReachesTheObjectBehind) {
  Tap(kCentre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(plot_log->downs + plot_log->ups + plot_log->taps, 0);
}

TEST_F(PointerPath, PressOnASceneObjectReachesAllItsComponents) {
  Frame(true, kBedOnly);
  EXPECT_EQ(plot_log->downs, 1);
  EXPECT_EQ(plot_off_log->downs, 1) << "switched-off components still get pointer hooks";
  EXPECT_EQ(events->pressedObject(), plot);
  Frame(true, kBedOnly);
  EXPECT_EQ(plot_log->downs, 1) << "a held pointer presses once";
  // The release is over the object that was pressed, so it counts as an up and also as a tap.
  Frame(false, kBedOnly);
  EXPECT_EQ(plot_log->ups, 1);
  EXPECT_EQ(plot_log->taps, 1);
  EXPECT_EQ(plot_off_log->taps, 1);
  EXPECT_EQ(clicks, 0);
}

// The object that took the press still gets its up, although the pointer has left it. Only the tap
// depends on where the release happens.
TEST_F(PointerPath, ReleaseAwayFromTheObjectIsNoTap) {
  Frame(true, kBedOnly);
  Frame(true, kNothing);
  Frame(false, kNothing);
  EXPECT_EQ(plot_log->ups, 1);
  EXPECT_EQ(plot_log->taps, 0);
}

TEST_F(PointerPath, ButtonLooksPressedAndClicksOnlyWhenReleasedOverIt) {
  Frame(true, kCentre);
  EXPECT_TRUE(button->pressed());
  EXPECT_EQ(button->currentTint(), button->pressedColor);
  // The press slides off before the release. The button returns to its normal tint and the click
  // is dropped, which lets a player change their mind.
  Frame(true, kNothing);
  Frame(false, kNothing);
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(button->currentTint(), button->normalColor);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(plot_log->downs, 0);
}

// Being disabled affects clicking only. The button remains a target for the pointer, so a press on
// a greyed button does not act on the bed behind it.
TEST_F(PointerPath, DisabledButtonIgnoresPressesButStillCoversTheObject) {
  button->interactable = false;
  Tap(kCentre);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(plot_log->downs, 0);
  // Switched off between press and release: the press is lost too.
  button->interactable = true;
  // The state is read again at release, so a press that began while the button was clickable does
  // not click once it is disabled.
  Frame(true, kCentre);
  button->interactable = false;
  Frame(false, kCentre);
  EXPECT_EQ(clicks, 0);
}

// A greyed button tells its refused actions when it is pressed and let go over it, so that it
// can say why it does nothing; released elsewhere, hidden, or clickable, it tells nothing.
TEST_F(PointerPath, AGreyedButtonTellsOfARefusedPressReleasedOverIt) {
  int refused = 0;
  button->AddRefusedClick([&refused] { ++refused; });
  // While the button is clickable, the tap goes to the click actions and the refused ones stay
  // silent.
  Tap(kCentre);
  EXPECT_EQ(refused, 0);
  button->interactable = false;
  Tap(kCentre);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(clicks, 1);  // the first tap only
  Frame(true, kCentre);
  Frame(false, kNothing);
  EXPECT_EQ(refused, 1);
  // A hidden button is not hit at all, so the count stays at 1 even though it is still not
  // interactable.
  button->object().SetActive(false);
  Tap(kCentre);
  EXPECT_EQ(refused, 1);
}

TEST_F(PointerPath, InactiveOrSwitchedOffWidgetsLetThePressThrough) {
  button->object().SetActive(false);
  Tap(kCentre);
  EXPECT_EQ(plot_log->taps, 1);
  button->object().SetActive(true);
  // Both graphics have to be taken out, the image by switching it off and the label by its
  // raycastTarget. Either one left in place would catch the press for the button.
  button->object().GetComponent<Image>()->SetEnabled(false);
  button->object().Find("OkT")->GetComponent<Text>()->raycastTarget = false;
  Tap(kCentre);
  EXPECT_EQ(plot_log->taps, 2);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerPath, FadeGroupCatchesInputUntilSwitchedOff) {
  // Anchors from (0, 0) to (1, 1) stretch the element over the whole canvas, so it covers the
  // button and the bed alike.
  RectTransform& screen =
      AddElement(canvas->object(), "LoadScreen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  screen.object().AddComponent<Image>();
  FadeGroup& group = screen.object().AddComponent<FadeGroup>();
  // An almost invisible group still catches input: what counts is catchesInput, not how much can
  // be seen.
  group.opacity = 0.001f;
  Tap(kCentre);
  Tap(kBedOnly);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(plot_log->downs, 0);
  EXPECT_EQ(events->RaycastAll(scene, kCentre).front().object, &screen.object());
  group.catchesInput = false;
  Tap(kCentre);
  Tap(kBedOnly);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(plot_log->taps, 1);
}

// The group covers the whole canvas but has no image or text. It only governs the widgets on it
// and is no target itself, so the press reaches the bed.
TEST_F(PointerPath, FadeGroupWithoutWidgetsCatchesNothing) {
  AddElement(canvas->object(), "Blocker", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
      .object()
      .AddComponent<FadeGroup>();
  Tap(kBedOnly);
  EXPECT_EQ(plot_log->taps, 1);
}

TEST_F(PointerPath, ClickActionsAreAddedAndRemoved) {
  int second = 0;
  // The fixture already added one action, so two run on the first tap. Removing by id must take
  // away only this one: the second tap raises clicks to 2 and leaves second at 1.
  const Button::ClickId id = button->AddClick([&] { ++second; });
  Tap(kCentre);
  button->RemoveClick(id);
  Tap(kCentre);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(second, 1);
  button->RemoveAllClicks();
  Tap(kCentre);
  EXPECT_EQ(clicks, 2);
}

TEST_F(PointerPath, ObjectDestroyedWhileHeldGetsNothingMore) {
  Frame(true, kBedOnly);
  // The event system still remembers the bed as pressed at this point, and has to let go of it
  // before the following frames.
  scene.Destroy(*plot);
  Frame(true, kBedOnly);
  Frame(false, kBedOnly);  // nothing to deliver to; must not touch the freed object
  EXPECT_EQ(events->pressedObject(), nullptr);
}

TEST_F(PointerPath, FramesDoNotMoveAnElementThatWasMovedByHand) {
  RectTransform& follower = AddCentred(canvas->object(), "Follower", {100, 50});
  // The position is set on the transform, past the layout. A frame must not pull it back to its
  // anchors: with a size of 100 × 50 around (300, 200) the corner stays at (250, 175).
  follower.transform().SetPosition({300, 200, 0});
  Frame(false, kNothing);
  ExpectRect(follower.rect(), {250, 175, 100, 50});
}

TEST_F(PointerPath, CanvasTakesTheMainCameraScreenSize) {
  // Half of the 1280-pixel reference width gives a scale of 0.5. The button shrinks to 50 × 20
  // around the new centre (320, 180), so its corner is at (295, 170).
  Camera::Main(scene)->SetScreenSize({640, 360});
  Frame(false, kNothing);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  ExpectRect(button->object().GetComponent<RectTransform>()->rect(), {295, 170, 50, 20});
}

// A list of five 40-pixel rows in a 200 × 100 view at (100, 100); the middle of the
// screen's left part, away from the button and the bed.
class ScrollDrag : public PointerPath {
 protected:
  // The content is 200 high in a view of 100, which leaves 100 pixels to scroll. Row i starts at
  // 40 · i within the content.
  ScrollDrag() {
    RectTransform& view =
        AddElement(canvas->object(), "View", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    view.object().AddComponent<Image>();
    scroll = &view.object().AddComponent<ScrollView>();
    RectTransform& content =
        AddElement(view.object(), "List", {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 200});
    for (int i = 0; i < 5; ++i) {
      RectTransform& row =
          AddElement(content.object(), "Row", {0, 0}, {1, 0}, {0, 0}, {0, 40.0f * i}, {0, 40});
      row.object().AddComponent<Image>();
      Button& b = row.object().AddComponent<Button>();
      // The row number is captured by value, because i is gone by the time a click runs.
      b.AddClick([this, i] { row_clicks.push_back(i); });
    }
    scroll->SetContent(&content);
  }
  ScrollView* scroll = nullptr;
  std::vector<int> row_clicks;
};

TEST_F(ScrollDrag, DraggingMovesTheContentAndCancelsTheClick) {
  Frame(true, {150, 190});
  Frame(true, {150, 185});  // within the threshold: no scrolling yet
  EXPECT_EQ(scroll->contentOffset(), (Vec2{0, 0}));
  // The offset counts from the press and not from where the threshold was passed: 160 − 190 is
  // -30, so the first pixels are not lost.
  Frame(true, {150, 160});
  EXPECT_TRUE(events->dragging());
  EXPECT_EQ(scroll->contentOffset(), (Vec2{0, -30}));
  Frame(true, {150, 140});
  EXPECT_EQ(scroll->contentOffset(), (Vec2{0, -50}));
  Frame(false, {150, 140});
  // The press began on a row, but once it has become a drag the release must not click a row.
  EXPECT_TRUE(row_clicks.empty());
  Frame(true, {150, 190});
  // From the offset of -50 this drag asks for 690 pixels more, and the limit of 100 holds it at
  // -100.
  Frame(true, {150, -500});  // far beyond the end: the list stops at its last row
  Frame(false, {150, -500});
  EXPECT_EQ(scroll->contentOffset(), (Vec2{0, -100}));
}

TEST_F(ScrollDrag, RowsScrolledOutOfTheViewCannotBePressed) {
  // Row 0 spans y 100..140. Scrolled up by 50 it lies at 50..90, above the view.
  scroll->ScrollBy({0, -50});
  // Row 0 really spans this point after scrolling, so only clipping to the view, which starts at y
  // 100, can refuse the press.
  Tap({150, 80});
  EXPECT_TRUE(row_clicks.empty());
  // Part of row 1 is above the view as well, but y 105 is inside both the row and the view, so it
  // clicks.
  Tap({150, 105});  // row 1 now spans 90..130
  EXPECT_EQ(row_clicks, (std::vector<int>{1}));
}

}  // namespace
}  // namespace engine
