#ifdef __EMSCRIPTEN__
#include "app/WebPage.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/FarmProgram.hpp"
#include "engine/input/StateDump.hpp"
#include "engine/render/Renderer.hpp"

namespace farm::app {

namespace {

struct Page {
  std::unique_ptr<FarmProgram> program;
  std::string dump_text;
  double frame_ms_total = 0;
  long frames = 0;
  // The time of each frame since the page's test last asked, those that drew and those that
  // found nothing changed apart.
  std::vector<double> drawn_ms;
  std::vector<double> idle_ms;
  std::string times_text;
};

// Enough for a minute of frames between two questions.
constexpr std::size_t kMostFrameTimes = 4000;

// The page runs one program; the browser's callbacks reach it here.
Page& ThePage() {
  static Page page;
  return page;
}

void RunPageFrame() {
  Page& page = ThePage();
  if (page.program == nullptr) return;
  const engine::Renderer* renderer = page.program->scene().Service<engine::Renderer>();
  const std::int64_t drawn_before = renderer != nullptr ? renderer->framesDrawn() : 0;
  const double start = emscripten_get_now();
  const bool running = page.program->RunFrame();
  const double ms = emscripten_get_now() - start;
  page.frame_ms_total += ms;
  ++page.frames;
  const bool drew = renderer != nullptr && renderer->framesDrawn() > drawn_before;
  std::vector<double>& times = drew ? page.drawn_ms : page.idle_ms;
  if (times.size() < kMostFrameTimes) times.push_back(ms);
  if (!running) emscripten_cancel_main_loop();
}

// A page that is hidden or closed may get no more frames: the pause or quit (and the save that
// goes with it) runs inside the event. The same events reach the frame later and change nothing.
int SaveOnPageHideOrClose(void*, SDL_Event* event) {
  Page& page = ThePage();
  if (page.program == nullptr) return 0;
  if (event->type == SDL_APP_TERMINATING) {
    page.program->RequestQuit();
    page.program->RunFrame();
  } else if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_HIDDEN) {
    page.program->SetPaused(true);
  }
  return 0;
}

}  // namespace

int RunInPage(Options options) {
  options.width = EM_ASM_INT({ return window.innerWidth; });
  options.height = EM_ASM_INT({ return window.innerHeight; });
  std::string error;
  Page& page = ThePage();
  page.program = FarmProgram::Create(options, error);
  if (page.program == nullptr) {
    std::cerr << "farm: " << error << "\n";
    return 1;
  }
  SDL_AddEventWatch(SaveOnPageHideOrClose, nullptr);
  emscripten_set_main_loop(RunPageFrame, 0, false);
  return 0;
}

}  // namespace farm::app

// For the page's tests: the state dump of the scripted runs, and the time of its frames.
extern "C" EMSCRIPTEN_KEEPALIVE const char* farm_dump() {
  farm::app::Page& page = farm::app::ThePage();
  if (page.program == nullptr) return "{}";
  const engine::Scene& scene = page.program->scene();
  const engine::StateDump* dump = scene.Service<engine::StateDump>();
  page.dump_text = dump != nullptr ? dump->Make(scene).dump() : "{}";
  return page.dump_text.c_str();
}

// The frames' times (ms) since the last call, as {"drawn": [...], "idle": [...]}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* farm_frame_times() {
  farm::app::Page& page = farm::app::ThePage();
  page.times_text = nlohmann::json{{"drawn", page.drawn_ms}, {"idle", page.idle_ms}}.dump();
  page.drawn_ms.clear();
  page.idle_ms.clear();
  return page.times_text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE double farm_frame_ms() {
  const farm::app::Page& page = farm::app::ThePage();
  return page.frames > 0 ? page.frame_ms_total / static_cast<double>(page.frames) : 0.0;
}

#endif  // __EMSCRIPTEN__
