// Pointer states per frame from the scripted source and from SDL events (mouse, touch with a
// second finger, and the wheel).
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/ScriptedPointerSource.hpp"
#include "engine/input/SdlPointerSource.hpp"

namespace engine {
namespace {

// Feeds pointer states or SDL events to a source living in a scene, runs a frame and compares a
// short text of the Pointer's state with the expected one. Rig puts the Pointer and the source
// into the scene, and its Frame method advances one step and returns that text, with positions cut
// to whole pixels. Mouse, Wheel and Finger build the events. Play sends rows of them through a
// single rig, so each row starts from the state the earlier rows left.
std::string Point(Vec2 at) {
  return std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
}

// "down", "held", "up" or "-" and the position, then a second finger and the wheel's turn
// where there are, for one frame.
std::string Describe(const Pointer& p) {
  // The changes are asked about before Held, so the frame of a press reads "down" even if the
  // pointer also counts as held in it.
  std::string s = p.WentDown() ? "down" : p.WentUp() ? "up" : p.Held() ? "held" : "-";
  s += " " + Point(p.ScreenPosition());
  if (p.SecondHeld()) s += " and " + Point(p.SecondPosition());
  if (p.Wheel() != 0) s += " wheel " + std::to_string(static_cast<int>(p.Wheel()));
  return s;
}

template <class Source>
struct Rig {
  // The scene owns both services; the rig keeps plain pointers to them, valid as long as its scene
  // lives.
  Rig() {
    pointer = &scene.AddService(std::make_unique<Pointer>());
    source = &scene.AddService(std::make_unique<Source>());
  }
  std::string Frame() {
    scene.RunFrame(1.0f / 60);
    return Describe(*pointer);
  }
  Scene scene;
  Pointer* pointer = nullptr;
  Source* source = nullptr;
};

TEST(ScriptedPointer, OneQueuedStatePerFrameThenHoldsTheLast) {
  Rig<ScriptedPointerSource> rig;
  rig.source->Push(true, {10, 20});
  rig.source->Push(true, {10, 20});
  rig.source->Push(true, {30, 40});
  rig.source->Push(false, {30, 40});
  EXPECT_EQ(rig.source->Pending(), 4u);
  std::vector<std::string> frames;
  for (int i = 0; i < 5; ++i) frames.push_back(rig.Frame());
  // Four states are queued but five frames run, so the last frame repeats the final state. Two
  // equal states in a row give "down" and then "held", as only a change counts as a press.
  EXPECT_EQ(frames, (std::vector<std::string>{"down 10,20", "held 10,20", "held 30,40", "up 30,40",
                                              "- 30,40"}));
  EXPECT_TRUE(rig.source->Idle());
  rig.source->Push(true, {5, 5});
  EXPECT_EQ(rig.Frame(), "down 5,5");
  EXPECT_EQ(rig.Frame(), "held 5,5");
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, so the coordinates must go into the member that matches the type.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  return e;
}

SDL_Event Wheel(float steps, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  // Only the precise field is filled and the whole-number one stays zero, so the source has to
  // read this one.
  e.wheel.preciseY = steps;
  e.wheel.direction = direction;
  return e;
}

// Coordinates are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Each row: the events that arrive before a frame, and the pointer in that frame.
struct Step {
  std::vector<SDL_Event> events;
  std::string expected;
};

// Window and frame have the same size unless a caller says otherwise, so mouse coordinates pass
// through unscaled.
void Play(const char* what, const std::vector<Step>& steps, Vec2 window = {1280, 720},
          Vec2 frame = {1280, 720}) {
  Rig<SdlPointerSource> rig;
  rig.source->SetSizes(window, frame);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (const SDL_Event& e : steps[i].events) rig.source->HandleEvent(e);
    EXPECT_EQ(rig.Frame(), steps[i].expected) << what << ", frame " << i + 1;
  }
}

TEST(SdlPointer, MouseAndTouchTranslation) {
  Play("left button press, drag, release", {{{Mouse(SDL_MOUSEBUTTONDOWN, 100, 50)}, "down 100,50"},
                                            {{Mouse(SDL_MOUSEMOTION, 120, 60)}, "held 120,60"},
                                            {{}, "held 120,60"},
                                            {{Mouse(SDL_MOUSEBUTTONUP, 130, 70)}, "up 130,70"},
                                            {{Mouse(SDL_MOUSEMOTION, 200, 200)}, "- 200,200"}});
  // The release is held back for one frame; if both were applied at once, a quick tap would never
  // be seen as pressed.
  Play("press and release between two frames still give down, then up",
       {{{Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Mouse(SDL_MOUSEBUTTONUP, 10, 10)}, "down 10,10"},
        {{}, "up 10,10"},
        {{}, "- 10,10"}});
  // The position stays at 0,0, so an ignored event does not move the pointer either.
  Play("other buttons and mouse events made up from touches are ignored",
       {{{Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)}, "- 0,0"},
        {{Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}, "- 0,0"}});
  // With a frame of 1280 by 720, finger 7 at 0.5, 0.25 lands on 640,180 and finger 8 at 0.8, 0.8
  // on 1024,576. Finger 9 is a third one and changes nothing. Once both are lifted, finger 8 comes
  // down again and is now the pointer, so the role goes by order of touch and not by id.
  Play(
      "the first finger is the pointer and a second one pinches beside it, normalised "
      "coordinates times the frame size",
      {{{Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)}, "down 640,180"},
       {{Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f)},
        "held 640,180 and 1024,576"},
       {{Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f)},
        "held 320,360 and 1024,576"},
       {{Finger(SDL_FINGERUP, 8, 0.8f, 0.8f)}, "held 320,360"},
       {{Finger(SDL_FINGERUP, 7, 0.25f, 0.5f)}, "up 320,360"},
       {{Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)}, "down 128,72"}});
  // The finger left on the screen does not take over as the pointer: its later move leaves the
  // position at 640,360.
  Play("the first finger lifted first ends the pinch",
       {{{Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f)},
         "down 640,360 and 960,360"},
        {{Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)}, "up 640,360"},
        {{Finger(SDL_FINGERMOTION, 2, 0.25f, 0.5f)}, "- 640,360"}});
  // Steps within one frame add up, the total is gone in the next frame, and a flipped direction
  // reverses the sign.
  Play("the wheel's steps of a frame, away from the player positive",
       {{{Wheel(1.0f), Wheel(1.0f)}, "- 0,0 wheel 2"},
        {{}, "- 0,0"},
        {{Wheel(1.0f, SDL_MOUSEWHEEL_FLIPPED)}, "- 0,0 wheel -1"}});
  Play("touches SDL makes up from the mouse are ignored",
       {{{Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)}, "- 0,0"}});
  // The frame is twice the window in each direction, so 100,50 becomes 200,100.
  Play("a high-density window: window coordinates scaled to frame pixels",
       {{{Mouse(SDL_MOUSEBUTTONDOWN, 100, 50)}, "down 200,100"}}, {640, 360}, {1280, 720});
}

// The same through SDL's own queue, as the program feeds it.
TEST(SdlPointer, EventsPushedThroughSdl) {
  // Has to be set before the video subsystem starts, so that no display is needed.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  Rig<SdlPointerSource> rig;
  SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, 40, 30);
  SDL_Event up = Mouse(SDL_MOUSEBUTTONUP, 45, 35);
  SDL_Event finger = Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  // Starting the subsystems may queue events of its own, so the queue is emptied before the test
  // adds its three.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  ASSERT_EQ(SDL_PushEvent(&down), 1);
  ASSERT_EQ(SDL_PushEvent(&up), 1);
  ASSERT_EQ(SDL_PushEvent(&finger), 1);
  SDL_Event e;
  int taken = 0;
  while (SDL_PollEvent(&e) != 0) taken += rig.source->HandleEvent(e) ? 1 : 0;
  EXPECT_EQ(taken, 3);
  // All three events arrive before the first frame, yet each change gets a frame of its own. No
  // sizes were set on this rig, so 640,360 also shows the source starting with a frame of 1280 by
  // 720.
  EXPECT_EQ(rig.Frame(), "down 40,30");
  EXPECT_EQ(rig.Frame(), "up 45,35");
  EXPECT_EQ(rig.Frame(), "down 640,360");
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace engine
