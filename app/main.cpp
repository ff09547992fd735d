// The farm program: `farm` plays in a window, `farm --headless --script FILE --out DIR` plays
// a script without one. See UsageText() for the options.
#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <csignal>
#include <iostream>

#include "app/FarmProgram.hpp"
#include "app/Options.hpp"

namespace {

// Set by SIGINT/SIGTERM; the loop quits the game properly (the quit hook saves) before leaving.
volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void OnStopSignal(int) {
  g_stop_signal = 1;
}

int Run(const farm::app::Options& options) {
  std::string error;
  std::unique_ptr<farm::app::FarmProgram> program = farm::app::FarmProgram::Create(options, error);
  if (program == nullptr) {
    std::cerr << "farm: " << error << "\n";
    return 1;
  }
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  while (true) {
    if (g_stop_signal != 0) program->RequestQuit();
    if (!program->RunFrame()) break;
  }
  if (!program->failure().empty()) std::cerr << "farm: " << program->failure() << "\n";
  return program->exitCode();
}

#ifdef __EMSCRIPTEN__
// The page's one program: the browser calls a frame of it at every animation frame.
std::unique_ptr<farm::app::FarmProgram> g_web_program;

void RunWebFrame() {
  if (g_web_program != nullptr && !g_web_program->RunFrame()) emscripten_cancel_main_loop();
}

// A page being closed gets no more frames: the quit (and its save) runs inside the event.
int QuitOnPageClose(void*, SDL_Event* event) {
  if (event->type == SDL_APP_TERMINATING && g_web_program != nullptr) {
    g_web_program->RequestQuit();
    g_web_program->RunFrame();
  }
  return 0;
}

int RunInPage(farm::app::Options options) {
  options.width = EM_ASM_INT({ return window.innerWidth; });
  options.height = EM_ASM_INT({ return window.innerHeight; });
  std::string error;
  g_web_program = farm::app::FarmProgram::Create(options, error);
  if (g_web_program == nullptr) {
    std::cerr << "farm: " << error << "\n";
    return 1;
  }
  SDL_AddEventWatch(QuitOnPageClose, nullptr);
  emscripten_set_main_loop(RunWebFrame, 0, false);
  return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const farm::app::ParsedOptions parsed = farm::app::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "farm: " << parsed.error << "\n" << farm::app::UsageText();
    return 2;
  }
  if (parsed.options.help) {
    std::cout << farm::app::UsageText();
    return 0;
  }
#ifdef __EMSCRIPTEN__
  return RunInPage(parsed.options);
#endif
  const int code = Run(parsed.options);
  // The program has released everything it took from SDL; this ends what SDL started on its
  // own (the video driver's connections), so nothing of it outlives the run.
  SDL_Quit();
  return code;
}
