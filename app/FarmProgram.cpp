#include "app/FarmProgram.hpp"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "app/ContentSetup.hpp"
#include "engine/assets/Catalogue.hpp"
#include "engine/assets/CatalogueLoader.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/audio/MixerOutput.hpp"
#include "engine/audio/SoundPlayer.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/input/ScriptedPointerSource.hpp"
#include "engine/input/SdlPointerSource.hpp"
#include "engine/input/StateDump.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/GameLock.hpp"
#include "engine/platform/Network.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/time/SimulatedClock.hpp"
#include "engine/time/SystemClock.hpp"
#include "engine/ui/AnimationSwitch.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/InterfaceLayer.hpp"
#include "game/core/GameDump.hpp"
#include "game/core/StorageAddress.hpp"
#include "game/persistence/SaveManager.hpp"
#include "game/persistence/StorageTransport.hpp"
#include "game/tasks/QuestManager.hpp"

namespace farm::app {

namespace {

constexpr float kFrameTime = 1.0f / 60;
// A real-time frame longer than this (a stall, a debugger) counts as this long.
constexpr float kLongestFrame = 0.25f;
// How often the loading screen is drawn while a saved game is rebuilt behind it.
constexpr float kRebuildDrawInterval = 1.0f / 30;

// A game in a window plays through the sound device (in a browser, from the first touch on);
// a headless one has none and only records what it would play.
std::unique_ptr<engine::SoundPlayer> MakeSoundPlayer(bool window) {
  if (!window) return std::make_unique<engine::SoundPlayer>();
  auto open = []() -> std::unique_ptr<engine::AudioOutput> {
    std::string why;
    std::unique_ptr<engine::MixerOutput> output = engine::MixerOutput::Open(&why);
    if (output == nullptr) SDL_Log("farm: no sound (%s)", why.c_str());
    return output;
  };
#ifdef __EMSCRIPTEN__
  constexpr bool kWaitForTouch = true;
#else
  constexpr bool kWaitForTouch = false;
#endif
  return std::make_unique<engine::SoundPlayer>(open, kWaitForTouch);
}

}  // namespace

std::unique_ptr<FarmProgram> FarmProgram::Create(const Options& options, std::string& error) {
  std::unique_ptr<FarmProgram> program(new FarmProgram());
  FarmProgram& p = *program;
  p.options_ = options;

  ParsedScript script;
  if (!options.script.empty()) {
    script = LoadScript(options.script);
    if (!script.error.empty()) {
      error = script.error;
      return nullptr;
    }
  }

  const std::filesystem::path resources = ResourcesDirectory();
  const std::filesystem::path scene_file = options.scene.empty()
                                               ? resources / "scenes" / "farm.json"
                                               : std::filesystem::path(options.scene);
  if (!std::filesystem::exists(scene_file)) {
    error = "no scene file " + scene_file.string();
    return nullptr;
  }

  if (options.simClock) {
    p.clock_ = std::make_unique<engine::SimulatedClock>();
  } else {
    p.clock_ = std::make_unique<engine::SystemClock>();
  }
  // One game per player: a second one on the same data shows who holds it and touches
  // nothing, neither the saved game nor the preferences.
  const std::filesystem::path preferences_dir = options.dataDir.empty()
                                                    ? engine::Preferences::DefaultDirectory()
                                                    : std::filesystem::path(options.dataDir);
  auto lock = std::make_unique<engine::GameLock>(preferences_dir);
  const bool other_game = lock->state() == engine::GameLock::State::HeldElsewhere;
  if (!other_game) {
    // The game's own service tells the time of the game's clock (simulated in scripted runs).
    const std::shared_ptr<const engine::Clock> service_clock(p.clock_.get(),
                                                             [](const engine::Clock*) {});
    p.storage_ = EmbeddedStorage::Start(options.storage, options.dataDir, service_clock, error);
    if (p.storage_ == nullptr) return nullptr;
    engine::Network::SetServiceHost(p.storage_->host());
  }
  p.scene_ = std::make_unique<engine::Scene>();
  engine::Scene& scene = *p.scene_;
  scene.SetClock(p.clock_.get());
  scene.AddService(std::move(lock));
  if (p.storage_ != nullptr) {
    scene.AddService(std::make_unique<StorageTransport>(p.storage_->baseAddress()));
    // The task list's time request goes to the same service.
    scene.AddService(std::make_unique<StorageAddress>(StorageAddress{p.storage_->baseAddress()}));
  }

  // Services in frame order: the pointer source first (before the frame), physics (step 2),
  // drawing (step 7).
  if (!other_game) scene.AddService(std::make_unique<engine::Preferences>(preferences_dir));
  scene.AddService(std::make_unique<engine::Pointer>());
  scene.AddService(
      std::make_unique<engine::AnimationSwitch>(engine::AnimationSwitch{options.skipAnimations}));
  engine::StateDump& dump = scene.AddService(std::make_unique<engine::StateDump>());
  // What the pointer does, so a script can check where its presses landed.
  dump.AddSection("pointer", [](const engine::Scene& s) {
    const engine::Pointer* pointer = s.Service<engine::Pointer>();
    const engine::Vec2 at = pointer->ScreenPosition();
    return nlohmann::json{{"held", pointer->Held()}, {"position", {at.x, at.y}}};
  });
  // The objects' kinds, records and readiness, the player's numbers, the placement.
  AddGameDump(dump);
  if (!options.script.empty() || options.headless) {
    p.scripted_pointer_ = &scene.AddService(std::make_unique<engine::ScriptedPointerSource>());
  }
  std::unique_ptr<engine::Renderer> renderer;
  if (!options.headless) {
    std::string why;
    renderer = engine::Renderer::CreateWindow(options.width, options.height, "Ферма", &why);
    if (renderer == nullptr) {
      SDL_Log("farm: no window (%s); running headless", why.c_str());
      if (p.scripted_pointer_ == nullptr) {
        p.scripted_pointer_ = &scene.AddService(std::make_unique<engine::ScriptedPointerSource>());
      }
    } else if (p.scripted_pointer_ == nullptr) {
      p.sdl_pointer_ = &scene.AddService(std::make_unique<engine::SdlPointerSource>());
    }
  }
  scene.AddService(std::make_unique<engine::PhysicsWorld>());
  // Step 3: widgets first, then the scene objects under the pointer.
  scene.AddService(std::make_unique<engine::EventSystem>());
  if (renderer == nullptr)
    renderer = engine::Renderer::CreateOffscreen(options.width, options.height);
  p.renderer_ = &scene.AddService(std::move(renderer));
  p.sounds_ = &scene.AddService(MakeSoundPlayer(p.renderer_->isWindow()));
  dump.AddSection("audio", [](const engine::Scene& s) {
    const engine::SoundPlayer* sounds = s.Service<engine::SoundPlayer>();
    nlohmann::json played = nlohmann::json::array();
    for (const std::string& name : sounds->played()) played.push_back(name);
    return nlohmann::json{{"played", played},
                          {"sound", sounds->soundOn()},
                          {"music", sounds->musicOn()},
                          {"track", sounds->track()}};
  });
  // The interface is drawn over the sprites.
  engine::AddInterfaceDrawPass(*p.renderer_);
  p.renderer_->SetCheckingSkips(options.checkIdleFrames);
  // How the frames are drawn: by which device, how many were left undrawn as unchanged, and
  // how many bytes of pictures went to the device.
  // A frame the gate passed is one nothing changed in: it counts among the skipped, and
  // apart as passed.
  dump.AddSection("drawing", [drawing = p.renderer_, &p](const engine::Scene& s) {
    nlohmann::json section{{"device", drawing->deviceName()},
                           {"accelerated", drawing->accelerated()},
                           {"framesDrawn", drawing->framesDrawn()},
                           {"framesSkipped", drawing->framesSkipped() + s.framesSkipped()},
                           {"framesPassed", s.framesSkipped()},
                           {"bytesUploaded", drawing->bytesUploaded()}};
    if (drawing->checkingSkips()) {
      section["staleSkips"] = drawing->staleSkips();
      section["passesChecked"] = p.passes_checked_;
      section["stalePasses"] = p.stale_passes_;
    }
    return section;
  });

  const engine::ContentTypes types = GameContentTypes();
  engine::Catalogue* catalogue = nullptr;
  const std::filesystem::path manifest = resources / "manifest.json";
  if (std::filesystem::exists(manifest)) {
    catalogue = &scene.AddService(std::make_unique<engine::Catalogue>());
    const engine::LoadResult loaded = engine::LoadCatalogue(manifest, types, *catalogue);
    if (!loaded) {
      error = "cannot load the game's resources: " + loaded.Description();
      return nullptr;
    }
    p.sounds_->SetCatalogue(catalogue);
  }
  const engine::LoadResult loaded = engine::LoadScene(scene, scene_file, types, catalogue);
  if (!loaded) {
    error = "cannot load the scene: " + loaded.Description();
    return nullptr;
  }

  p.save_ = scene.FindComponent<SaveManager>();
  if (options.seed) {
    if (QuestManager* tasks = scene.FindComponent<QuestManager>()) tasks->SeedRandom(*options.seed);
  }

  if (!options.script.empty()) {
    engine::Renderer* drawing = p.renderer_;
    engine::Scene* where = p.scene_.get();
    p.runner_.emplace(std::move(script.script), scene, *p.scripted_pointer_, options.out,
                      [drawing, where](const std::filesystem::path& file) {
                        // The frame as the scene is now (a window's read back from its device).
                        drawing->Capture(*where);
                        const engine::Status saved = drawing->SaveScreenshot(file.string());
                        return saved ? std::string() : saved.error();
                      });
  }
  return program;
}

FarmProgram::~FarmProgram() = default;

void FarmProgram::Stop(int code, std::string failure) {
  if (stopped_) return;
  stopped_ = true;
  exit_code_ = code;
  failure_ = std::move(failure);
  // Every way out of a loaded game is a quit: the game saves on it.
  scene_->SendQuit();
}

void FarmProgram::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (sounds_ != nullptr) sounds_->SetPaused(paused);
  scene_->SendPause(paused);
}

void FarmProgram::HandleWindowEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit_requested_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      SetPaused(true);
      break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          quit_requested_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:  // also a browser tab sent to the background
          SetPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_SHOWN:
          SetPaused(false);
          renderer_->Invalidate();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The window lost its picture or changed its size: draw it again.
          renderer_->Invalidate();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void FarmProgram::HandleEvents() {
  if (!renderer_->isWindow()) return;
  if (sdl_pointer_ != nullptr) {
    int w = 0;
    int h = 0;
    SDL_Window* window = SDL_GetMouseFocus();
    if (window == nullptr) window = SDL_GetKeyboardFocus();
    if (window != nullptr) SDL_GetWindowSize(window, &w, &h);
    const engine::Vec2 frame = renderer_->screenSize();
    sdl_pointer_->SetSizes(
        w > 0 && h > 0 ? engine::Vec2{static_cast<float>(w), static_cast<float>(h)} : frame, frame);
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (sdl_pointer_ != nullptr && sdl_pointer_->HandleEvent(event)) continue;
    HandleWindowEvent(event);
  }
}

bool FarmProgram::Rebuilding() const {
  return save_ && save_->rebuilding();
}

void FarmProgram::ChooseDrawing() {
  const bool rebuilding = Rebuilding();
  renderer_->SetSpritesShown(!rebuilding);
  if (!rebuilding) {
    // The clock is read only while a rebuild paces its drawing; the first frame of one draws.
    renderer_->SetDrawing(true);
    last_drawn_.reset();
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  const bool draw =
      !last_drawn_ || now - *last_drawn_ >= std::chrono::duration<float>(kRebuildDrawInterval);
  renderer_->SetDrawing(draw);
  if (draw) last_drawn_ = now;
}

float FarmProgram::NextDelta() {
  if (taken_delta_) return *std::exchange(taken_delta_, std::nullopt);
  if (options_.simClock) return kFrameTime;
#ifndef __EMSCRIPTEN__
  // Keep to about 60 frames a second in real time (the browser paces its animation frames),
  // except while a saved game is rebuilt one element a frame behind the loading screen.
  if (last_frame_) {
    const auto due = *last_frame_ + std::chrono::duration<float>(kFrameTime);
    if (!Rebuilding() && std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
  }
#endif
  // In the page, one reading a frame: the time since the last frame's is this frame's delta.
  const auto now = std::chrono::steady_clock::now();
  float delta = kFrameTime;
  if (last_frame_) {
    delta = std::min(kLongestFrame, std::chrono::duration<float>(now - *last_frame_).count());
  }
  last_frame_ = now;
  return delta;
}

bool FarmProgram::EventWaiting() const {
  if (!renderer_->isWindow()) return false;
  SDL_PumpEvents();
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

bool FarmProgram::PassQuietFrame() {
  // The cheap questions first: a farm left alone is answered by the scene's settled flag.
  if (!scene_->Settled() || quit_requested_) return false;
  if (options_.frames && frames_run_ >= *options_.frames) return false;
  if (runner_ && !runner_->WaitGoesOn()) return false;
  // The delta is taken (and a real-time loop paced) as for any frame; a frame that must run
  // after all keeps it.
  const float delta = NextDelta();
  taken_delta_ = delta;
  engine::DateTime now;
  if (EventWaiting() || !scene_->CanPassFrame(delta, now)) return false;
  if (options_.checkIdleFrames) {
    CheckPassedFrame(delta);
    return !stopped_;
  }
  taken_delta_.reset();
  scene_->PassFrame(delta, now);
  if (runner_) runner_->PassFrame();
  ++frames_run_;
  return true;
}

void FarmProgram::CheckPassedFrame(float delta) {
  // What the gate would have left undone is run, and must come to nothing: the scene settles
  // again (every tick idle, no hook, routine, move, switch or look change) and the picture,
  // drawn anyway, is the one kept.
  taken_delta_.reset();
  const std::int64_t drawn = renderer_->framesDrawn();
  const std::int64_t stale = renderer_->staleSkips();
  if (runner_) runner_->PassFrame();
  ChooseDrawing();
  scene_->RunFrame(delta);
  ++frames_run_;
  ++passes_checked_;
  const bool nothing =
      scene_->Settled() && renderer_->framesDrawn() == drawn && renderer_->staleSkips() == stale;
  if (!nothing) ++stale_passes_;
}

bool FarmProgram::RunFrame() {
  if (stopped_) return false;
  if (options_.frameGate && PassQuietFrame()) return true;
  if (stopped_) return false;
  HandleEvents();
  if (quit_requested_) {
    Stop(0);
    return false;
  }
  if (options_.frames && frames_run_ >= *options_.frames) {
    Stop(0);
    return false;
  }
  // Script targets are converted through the camera with the frame's real size.
  if (engine::Camera* camera = engine::Camera::Main(*scene_)) {
    camera->SetScreenSize(renderer_->screenSize());
  }
  if (runner_) {
    switch (runner_->BeforeFrame()) {
      case ScriptRunner::Status::Running:
        break;
      case ScriptRunner::Status::Finished:
      case ScriptRunner::Status::Quit:
        Stop(0);
        return false;
      case ScriptRunner::Status::Failed:
        Stop(1, runner_->error());
        return false;
    }
  }
  ChooseDrawing();
  scene_->RunFrame(NextDelta());
  ++frames_run_;
  return true;
}

}  // namespace farm::app
