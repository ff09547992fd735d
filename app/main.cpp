// The farm program: `farm` plays in a window, `farm --headless --script FILE --out DIR` plays
// a script without one. See UsageText() for the options.
#include <SDL.h>

#include <csignal>
#include <iostream>

#include "app/FarmProgram.hpp"
#include "app/Options.hpp"
#include "app/WebPage.hpp"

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
  return farm::app::RunInPage(parsed.options);
#endif
  const int code = Run(parsed.options);
  // The program has released everything it took from SDL; this ends what SDL started on its
  // own (the video driver's connections), so nothing of it outlives the run.
  SDL_Quit();
  return code;
}
