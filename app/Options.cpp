/*
 * Turns the command-line arguments into an Options record and holds the help text. ParseOptions
 * walks the arguments once from left to right over a record that starts at its defaults, so a
 * repeated option keeps its last value. Small parsers check numbers, sizes and addresses, and the
 * first bad argument ends the walk with a message in the error field. Asking for help only sets a
 * flag, so the arguments after it are still checked.
 */
#include "app/Options.hpp"

#include <charconv>

namespace farm::app {

namespace {

// The whole text must be the number: from_chars stops at the first character that doesn't fit, so
// "12x" fails on ptr != end, while empty text and overflow fail on ec. A negative number is
// refused only after it was stored, so `out` means nothing when this returns false.
bool ParseCount(const std::string& text, std::int64_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= 0;
}

// "1280x720" splits at index 4 into "1280" and "720"; in "1x2x3" the second part is "2x3", which
// ParseCount refuses. `w` and `h` are written only once both parts pass.
bool ParseSize(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  std::int64_t a = 0;
  std::int64_t b = 0;
  if (!ParseCount(text.substr(0, x), a) || !ParseCount(text.substr(x + 1), b)) return false;
  // Checked while still 64 bits wide, so the casts to int below can't lose anything.
  if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// http:// or https:// and a host, with nothing after the port but an optional slash.
bool IsServiceAddress(const std::string& url) {
  std::string rest;
  if (url.rfind("http://", 0) == 0) {
    rest = url.substr(7);
  } else if (url.rfind("https://", 0) == 0) {
    rest = url.substr(8);
  } else {
    return false;
  }
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  return !rest.empty() && rest.front() != ':' && rest.find_first_of("/?#@ ") == std::string::npos;
}

}  // namespace

std::string UsageText() {
  return "usage: farm [options]\n"
         "  --headless        run without a window (an off-screen frame)\n"
         "  --sim-clock       simulated clock: each frame is 1/60 s of game and clock time\n"
         "  --skip-animations rewards land and effects end the moment they start\n"
         "  --scene FILE      load this scene instead of the game's own\n"
         "  --script FILE     play a script ({\"steps\": [...]}) and stop at its end\n"
         "  --out DIR         where the script's screenshots and dumps are written\n"
         "  --data-dir DIR    preferences and local data (default: the user's directories)\n"
         "  --storage URL     save to the storage service at URL (scheme, host and port);\n"
         "                    default: the game's own service, its database in the data folder\n"
         "  --frames N        stop after N frames\n"
         "  --size WxH        the frame in pixels (default 1280x720)\n"
         "  --seed N          the same tasks every run: N seeds the game's random draws\n"
         "  --check-idle-frames  draw the frames nothing changed in anyway and compare them\n"
         "                    with the frame kept (the dump's drawing section counts them);\n"
         "                    frames the gate would pass are run and checked as well\n"
         "  --no-frame-gate   run every frame in full, even when nothing can change in it\n"
         "  --help            this text\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  auto fail = [&](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves `i` onto the value, so the loop's own step then goes past it. An empty argument counts
    // as a missing value.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--sim-clock") {
      o.simClock = true;
    } else if (arg == "--skip-animations") {
      o.skipAnimations = true;
    } else if (arg == "--check-idle-frames") {
      o.checkIdleFrames = true;
    } else if (arg == "--no-frame-gate") {
      o.frameGate = false;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--scene") {
      if (!value(o.scene)) return fail("--scene needs a file");
    } else if (arg == "--script") {
      if (!value(o.script)) return fail("--script needs a file");
    } else if (arg == "--out") {
      if (!value(o.out)) return fail("--out needs a directory");
    } else if (arg == "--data-dir") {
      if (!value(o.dataDir)) return fail("--data-dir needs a directory");
    } else if (arg == "--storage") {
      // The address is stored before it is checked, so a refused one stays in the returned options
      // beside the error.
      if (!value(o.storage) || !IsServiceAddress(o.storage))
        return fail("--storage needs an address such as http://127.0.0.1:3005");
    } else if (arg == "--frames") {
      std::int64_t n = 0;
      if (!value(text) || !ParseCount(text, n)) return fail("--frames needs a whole number >= 0");
      // Zero is a real limit, unlike no value: the program then stops before its first frame.
      o.frames = n;
    } else if (arg == "--seed") {
      std::int64_t n = 0;
      if (!value(text) || !ParseCount(text, n)) return fail("--seed needs a whole number >= 0");
      o.seed = static_cast<std::uint64_t>(n);
    } else if (arg == "--size") {
      if (!value(text) || !ParseSize(text, o.width, o.height)) {
        return fail("--size needs WIDTHxHEIGHT in pixels, such as 1280x720");
      }
    } else {
      return fail("unknown option " + arg);
    }
  }
  return parsed;
}

}  // namespace farm::app
