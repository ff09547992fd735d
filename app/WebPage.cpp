#ifdef __EMSCRIPTEN__
#include "app/WebPage.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/FarmProgram.hpp"
#include "engine/input/StateDump.hpp"
#include "engine/platform/Log.hpp"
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

// The developer log goes to the console as plain messages: the page's console shows as errors
// only what the program writes to standard error, its failures.
class ConsoleLogSink final : public engine::LogSink {
 public:
  void Write(std::string_view line) override {
    std::string whole(line);
    whole.push_back('\n');
    std::fwrite(whole.data(), 1, whole.size(), stdout);
    std::fflush(stdout);
  }
};

// The page's hooks (index.html): the program's first frame is on the screen, or it could not
// go on, which the page then says in place of its loading bar ("start", "memory" or "crash").
EM_JS(void, FarmTellPageStarted, (), {
  if (Module.farmStarted) Module.farmStarted();
});
EM_JS(void, FarmTellPageFailed, (const char* kind, const char* what), {
  if (Module.farmFailed) Module.farmFailed(UTF8ToString(kind), UTF8ToString(what));
});

// From the moment the page starts closing (before the game's own handlers, which save), its
// posts can't wait for their answers and go as beacons (engine/platform/HttpClientWeb.cpp). A
// page the browser kept and shows again is open again.
EM_JS(void, FarmWatchPageClosing, (), {
  function closing() {
    Module.farmPageClosing = true;
  }
  function shownAgain() {
    Module.farmPageClosing = false;
  }
  window.addEventListener("beforeunload", closing, true);
  window.addEventListener("pagehide", closing, true);
  window.addEventListener("pageshow", shownAgain, true);
});

void TellPageFailed(const char* kind, const std::string& what) {
  std::cerr << "farm: " << what << "\n";
  FarmTellPageFailed(kind, what.c_str());
}

// The page runs one program; the browser's callbacks reach it here.
Page& ThePage() {
  static Page page;
  return page;
}

// A frame that fails ends the program; the page says so instead of showing a frozen frame.
void RunPageFrame() {
  Page& page = ThePage();
  if (page.program == nullptr) return;
  const engine::Renderer* renderer = page.program->scene().Service<engine::Renderer>();
  const std::int64_t drawn_before = renderer != nullptr ? renderer->framesDrawn() : 0;
  const double start = emscripten_get_now();
  bool running = false;
  try {
    running = page.program->RunFrame();
  } catch (const std::bad_alloc&) {
    TellPageFailed("memory", "out of memory during a frame");
  } catch (const std::exception& failure) {
    TellPageFailed("crash", failure.what());
  }
  const double ms = emscripten_get_now() - start;
  page.frame_ms_total += ms;
  if (++page.frames == 1 && running) FarmTellPageStarted();
  const bool drew = renderer != nullptr && renderer->framesDrawn() > drawn_before;
  std::vector<double>& times = drew ? page.drawn_ms : page.idle_ms;
  if (times.size() < kMostFrameTimes) times.push_back(ms);
  if (!running) {
    emscripten_cancel_main_loop();
    if (!page.program->failure().empty()) TellPageFailed("crash", page.program->failure());
  }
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
  // The canvas's place on the page: the screen less its safe-area insets.
  options.width = EM_ASM_INT({ return Module.canvas.clientWidth || window.innerWidth; });
  options.height = EM_ASM_INT({ return Module.canvas.clientHeight || window.innerHeight; });
  engine::Log::SetSink(std::make_unique<ConsoleLogSink>());
  FarmWatchPageClosing();
  std::string error;
  Page& page = ThePage();
  try {
    page.program = FarmProgram::Create(options, error);
  } catch (const std::bad_alloc&) {
    TellPageFailed("memory", "out of memory while the game was made");
    return 1;
  }
  if (page.program == nullptr) {
    TellPageFailed("start", error);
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

// The mean time (ms) of `count` frames run back to back, none of them drawn: the game's idle
// frame without the browser's work between animation frames, timed by one clock reading for
// many frames (the browser's clock is coarse). -1 if a frame drew or the program stopped.
extern "C" EMSCRIPTEN_KEEPALIVE double farm_idle_frames_ms(int count) {
  farm::app::Page& page = farm::app::ThePage();
  if (page.program == nullptr || count <= 0) return -1;
  const engine::Renderer* renderer = page.program->scene().Service<engine::Renderer>();
  if (renderer == nullptr) return -1;
  const std::int64_t drawn_before = renderer->framesDrawn();
  const double start = emscripten_get_now();
  try {
    for (int i = 0; i < count; ++i) {
      if (!page.program->RunFrame()) return -1;
    }
  } catch (const std::exception&) {
    return -1;
  }
  const double ms = (emscripten_get_now() - start) / count;
  return renderer->framesDrawn() == drawn_before ? ms : -1;
}

extern "C" EMSCRIPTEN_KEEPALIVE double farm_frame_ms() {
  const farm::app::Page& page = farm::app::ThePage();
  return page.frames > 0 ? page.frame_ms_total / static_cast<double>(page.frames) : 0.0;
}

#endif  // __EMSCRIPTEN__
