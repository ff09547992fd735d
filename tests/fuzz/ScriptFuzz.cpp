// Any text as a play script (--script FILE): a clear error or a script whose every step is
// one the runner can play, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Script.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const farm::app::ParsedScript parsed =
      farm::app::ParseScript(std::string(farm::fuzz::Text(data, size)));
  if (!parsed.error.empty()) return 0;
  for (const farm::app::ScriptStep& step : parsed.script.steps) {
    using Kind = farm::app::ScriptStep::Kind;
    // What the runner relies on in a script that was accepted.
    if ((step.kind == Kind::Screenshot || step.kind == Kind::Dump) &&
        !farm::app::IsPlainFileName(step.file)) {
      std::abort();
    }
    if (step.frames && *step.frames < 0) std::abort();
    (void)farm::app::Describe(step);
  }
  return 0;
}
