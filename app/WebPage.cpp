#ifdef __EMSCRIPTEN__
#include "app/WebPage.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/FarmProgram.hpp"
#include "engine/input/StateDump.hpp"

namespace farm::app {

namespace {

struct Page {
  std::unique_ptr<FarmProgram> program;
  std::string dump_text;
  double frame_ms_total = 0;
  long frames = 0;
};

// The page runs one program; the browser's callbacks reach it here.
Page& ThePage() {
  static Page page;
  return page;
}

void RunPageFrame() {
  Page& page = ThePage();
  if (page.program == nullptr) return;
  const double start = emscripten_get_now();
  const bool running = page.program->RunFrame();
  page.frame_ms_total += emscripten_get_now() - start;
  ++page.frames;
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

// For the page's tests: the state dump of the scripted runs, and the mean time of a frame.
extern "C" EMSCRIPTEN_KEEPALIVE const char* farm_dump() {
  farm::app::Page& page = farm::app::ThePage();
  if (page.program == nullptr) return "{}";
  const engine::Scene& scene = page.program->scene();
  const engine::StateDump* dump = scene.Service<engine::StateDump>();
  page.dump_text = dump != nullptr ? dump->Make(scene).dump() : "{}";
  return page.dump_text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE double farm_frame_ms() {
  const farm::app::Page& page = farm::app::ThePage();
  return page.frames > 0 ? page.frame_ms_total / static_cast<double>(page.frames) : 0.0;
}

#endif  // __EMSCRIPTEN__
