// Test helper: a scene with the plot's engine services (pointer, physics, interface event
// system), a simulated clock and the view camera with its PlayerControllerPC, played by a
// scripted primary pointer through the same Pointer::Update path the input sources use.
//
//   PlotScene plot;               // camera at (0, 0), first frame run
//   plot.Press({1, 1});           // press at a plot point, one frame
//   plot.DragBy({0.3f, 0.3f});    // pointer moved by plot units from the press, one frame
//   plot.Release();
//   plot.Frames(10);              // the pointer stays as it is
//   plot.TwoFingers(a, b);        // a second finger down beside the first (screen pixels)
#pragma once

#include <memory>

#include "engine/input/Pointer.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/core/EventsManager.hpp"
#include "game/placement/PlayerControllerPC.hpp"

namespace farm {

class PlotScene {
 public:
  static constexpr float kFrame = 0.02f;

  // `build` adds the test's own objects while the scene loads (before any creation hook).
  template <class Build>
  explicit PlotScene(Build build) {
    EventsManager::ResetForTests();
    scene.SetClock(&clock);
    pointer = &scene.AddService(std::make_unique<engine::Pointer>());
    physics = &scene.AddService(std::make_unique<engine::PhysicsWorld>());
    events = &scene.AddService(std::make_unique<engine::EventSystem>());
    {
      auto loading = scene.BeginLoading();
      cameraObject = &scene.CreateObject("Main Camera");
      camera = &cameraObject->AddComponent<engine::Camera>();
      controller = &cameraObject->AddComponent<PlayerControllerPC>();
      build(*this);
    }
    Frame();
  }
  PlotScene() : PlotScene([](PlotScene&) {}) {}
  ~PlotScene() { EventsManager::ResetForTests(); }
  PlotScene(const PlotScene&) = delete;
  PlotScene& operator=(const PlotScene&) = delete;

  // One frame; the pointer is sampled as a source would, at the start of every frame.
  void Frame(float delta = kFrame) {
    pointer->Update(pressed_, screen_);
    pointer->UpdateSecond(second_pressed_, second_screen_);
    pointer->UpdateWheel(wheel_);
    wheel_ = 0;
    scene.RunFrame(delta);
  }
  void Frames(int count, float delta = kFrame) {
    for (int i = 0; i < count; ++i) Frame(delta);
  }

  // Screen pixel of a plot point as the camera stands now.
  engine::Vec2 ScreenOf(engine::Vec2 world) const {
    const engine::Vec3 s = camera->WorldToScreen({world.x, world.y, 0});
    return {s.x, s.y};
  }
  // The pointer's plot point as the camera stands now.
  engine::Vec2 PointerWorld() const { return camera->ScreenToWorld(pointer->ScreenPosition()); }

  // Presses at a plot point (one frame) and remembers where, for DragBy.
  void Press(engine::Vec2 world, float delta = kFrame) { PressScreen(ScreenOf(world), delta); }
  void PressScreen(engine::Vec2 screen, float delta = kFrame) {
    press_screen_ = screen;
    pressed_ = true;
    screen_ = screen;
    Frame(delta);
  }
  // Holds the pointer `plot_delta` plot units away from the press point, as the screen stood
  // at the press (so the finger's path does not depend on where the camera glides).
  void DragBy(engine::Vec2 plot_delta, float delta = kFrame) {
    const float k = camera->UnitsPerPixel();
    screen_ = {press_screen_.x + plot_delta.x / k, press_screen_.y - plot_delta.y / k};
    Frame(delta);
  }
  // Holds the pointer over a plot point as the camera stands now.
  void DragTo(engine::Vec2 world, float delta = kFrame) {
    screen_ = ScreenOf(world);
    Frame(delta);
  }
  void Release(float delta = kFrame) {
    pressed_ = false;
    second_pressed_ = false;
    Frame(delta);
  }
  // Both fingers held at these screen pixels for one frame (the first one pressed already, or
  // pressed now).
  void TwoFingers(engine::Vec2 first, engine::Vec2 second, float delta = kFrame) {
    pressed_ = true;
    screen_ = first;
    second_pressed_ = true;
    second_screen_ = second;
    Frame(delta);
  }
  void LiftSecond(float delta = kFrame) {
    second_pressed_ = false;
    Frame(delta);
  }
  // The wheel turned by `steps` with the pointer at a screen pixel, one frame.
  void Wheel(engine::Vec2 screen, float steps, float delta = kFrame) {
    screen_ = screen;
    wheel_ = steps;
    Frame(delta);
  }

  engine::Vec3 CameraPosition() const { return cameraObject->transform().position(); }

  engine::SimulatedClock clock;
  engine::Scene scene;
  engine::Pointer* pointer = nullptr;
  engine::PhysicsWorld* physics = nullptr;
  engine::EventSystem* events = nullptr;
  engine::SceneObject* cameraObject = nullptr;
  engine::Camera* camera = nullptr;
  PlayerControllerPC* controller = nullptr;

 private:
  engine::Vec2 press_screen_{};
  bool pressed_ = false;
  engine::Vec2 screen_{};
  bool second_pressed_ = false;
  engine::Vec2 second_screen_{};
  float wheel_ = 0;
};

}  // namespace farm
