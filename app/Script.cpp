/*
 * Turns the JSON text of a play script into a checked list of steps, or into one error text about
 * the first thing found wrong. LoadScript reads the file and hands its text to ParseScript, which
 * makes a StepReader for each array element and has it fill a ScriptStep. The reader looks up the
 * step's "do" in a static table that gives its kind and allowed keys, refuses stray keys, then
 * checks the arguments that kind needs. Describe takes its names from the same table, so messages
 * use the script's own words.
 */
#include "app/Script.hpp"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace farm::app {

namespace {

using Kind = ScriptStep::Kind;
using nlohmann::json;

struct KindName {
  const char* name;
  Kind kind;
  std::set<std::string> keys;  // allowed besides "do"
};

// Built on the first call and kept until the program ends, so the pointer Read takes into it stays
// valid. A new kind needs a row here to be accepted from a script, and a case in Read to have its
// arguments checked.
const std::vector<KindName>& Kinds() {
  static const std::vector<KindName> kinds = {
      {"wait", Kind::Wait, {"frames", "seconds", "until"}},
      {"tap", Kind::Tap, {"at", "target"}},
      {"press", Kind::Press, {"at", "target"}},
      {"move", Kind::Move, {"to"}},
      {"release", Kind::Release, {}},
      {"hold", Kind::Hold, {"target", "seconds"}},
      {"pinch", Kind::Pinch, {"at", "from", "to", "seconds"}},
      {"wheel", Kind::Wheel, {"at", "steps"}},
      {"screenshot", Kind::Screenshot, {"file"}},
      {"dump", Kind::Dump, {"file"}},
      {"pause", Kind::Pause, {}},
      {"quit", Kind::Quit, {}},
      {"network", Kind::Network, {"reachable"}},
  };
  return kinds;
}

// Searches the table by kind; "?" is left for a kind that has no row.
const char* NameOf(Kind kind) {
  for (const KindName& k : Kinds()) {
    if (k.kind == kind) return k.name;
  }
  return "?";
}

// Checks one step and holds the first error found. It keeps a reference to the JSON element, so
// the parsed document must outlive it. The helpers index a const json, which requires the key to
// exist: Read tests contains() before it calls them.
class StepReader {
 public:
  StepReader(const json& step, int index) : step_(step), index_(index) {}

  std::string error;

  // Works for a malformed step too: the name is added only when "do" is a string, so an element
  // that is a bare number is just "step 4".
  std::string Where() const {
    std::string where = "step " + std::to_string(index_);
    if (step_.is_object() && step_.contains("do") && step_["do"].is_string()) {
      where += " (" + step_["do"].get<std::string>() + ")";
    }
    return where;
  }
  // Returns false so that a check can end in "return Fail(...)". The first message stays and later
  // ones are dropped.
  bool Fail(const std::string& message) {
    if (error.empty()) error = Where() + ": " + message;
    return false;
  }
  bool Point(const char* key, std::optional<engine::Vec2>& out) {
    const json& v = step_[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      return Fail(std::string("\"") + key + "\" must be [x, y] in screen pixels");
    }
    const double x = v[0].get<double>();
    const double y = v[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y))
      return Fail(std::string("\"") + key + "\" is not finite");
    out = engine::Vec2{static_cast<float>(x), static_cast<float>(y)};
    return true;
  }
  bool Target(std::string& out) {
    const json& v = step_["target"];
    if (!v.is_string() || v.get<std::string>().empty()) {
      return Fail("\"target\" must be the name or path of a scene object");
    }
    out = v.get<std::string>();
    return true;
  }
  bool Seconds(std::optional<double>& out) {
    const json& v = step_["seconds"];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0) {
      return Fail("\"seconds\" must be a number of game seconds >= 0");
    }
    out = v.get<double>();
    return true;
  }
  bool Number(const char* key, double& out, double least) {
    const json& v = step_[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < least) {
      return Fail(std::string("\"") + key +
                  "\" must be a number >= " + std::to_string(static_cast<int>(least)));
    }
    out = v.get<double>();
    return true;
  }
  bool File(std::string& out, const char* extension) {
    const json& v = step_["file"];
    if (!v.is_string()) return Fail("\"file\" must be a file name");
    out = v.get<std::string>();
    if (!IsPlainFileName(out)) {
      return Fail("\"file\" must be a plain file name inside the output directory, not \"" + out +
                  "\"");
    }
    const std::string ext = extension;
    // The length test refuses a bare ".png" and keeps the unsigned subtraction from wrapping. For
    // "a.png" the last four of five characters are compared; case counts, so "a.PNG" is refused.
    if (out.size() <= ext.size() || out.compare(out.size() - ext.size(), ext.size(), ext) != 0) {
      return Fail("\"file\" must end in " + ext);
    }
    return true;
  }

  // Fills out in stages: index, kind, then arguments. After false it may be half filled and must
  // be thrown away, as ParseScript does.
  bool Read(ScriptStep& out) {
    out.index = index_;
    if (!step_.is_object()) return Fail("a step must be an object with \"do\"");
    if (!step_.contains("do") || !step_["do"].is_string()) return Fail("missing \"do\"");
    const std::string what = step_["do"].get<std::string>();
    const KindName* kind = nullptr;
    for (const KindName& k : Kinds()) {
      if (what == k.name) kind = &k;
    }
    if (kind == nullptr) return Fail("unknown step \"" + what + "\"");
    out.kind = kind->kind;
    // Runs before the arguments are read, so a misspelt or misplaced key is reported instead of
    // ignored: a tap with "seconds" fails here.
    for (const auto& [key, value] : step_.items()) {
      if (key != "do" && kind->keys.count(key) == 0) return Fail("unexpected \"" + key + "\"");
    }
    const bool has_at = step_.contains("at");
    const bool has_target = step_.contains("target");
    switch (out.kind) {
      case Kind::Wait: {
        const bool f = step_.contains("frames");
        const bool s = step_.contains("seconds");
        if (step_.contains("until")) {
          const json& until = step_["until"];
          // A value that is not a string equals neither word and is refused as well.
          if (until != "loaded" && until != "saved")
            return Fail("\"until\" must be \"loaded\" or \"saved\"");
          if (f || !s) return Fail("\"until\" takes the longest wait in \"seconds\"");
          (until == "loaded" ? out.until_loaded : out.until_saved) = true;
        }
        // Equal flags mean both or neither were given. A wait with "until" arrives here with
        // "seconds" alone, passes, and has its limit read below.
        if (f == s) return Fail("give either \"frames\" or \"seconds\"");
        if (s) return Seconds(out.seconds);
        const json& v = step_["frames"];
        // The upper bound keeps the later cast to int in range. An unsigned value too large for
        // int64 turns negative in the conversion and fails the first comparison.
        if (!v.is_number_integer() || v.get<std::int64_t>() < 0 ||
            v.get<std::int64_t>() > 100'000'000) {
          return Fail("\"frames\" must be a whole number >= 0");
        }
        out.frames = static_cast<int>(v.get<std::int64_t>());
        return true;
      }
      case Kind::Tap:
      case Kind::Press:
        // Refuses both and neither, so has_at alone can then choose which one to read.
        if (has_at == has_target) return Fail("give either \"at\" or \"target\"");
        return has_at ? Point("at", out.point) : Target(out.target);
      case Kind::Move:
        if (!step_.contains("to")) return Fail("missing \"to\"");
        return Point("to", out.point);
      case Kind::Hold:
        if (!has_target) return Fail("missing \"target\"");
        if (!step_.contains("seconds")) return Fail("missing \"seconds\"");
        return Target(out.target) && Seconds(out.seconds);
      case Kind::Pinch:
        for (const char* key : {"at", "from", "to", "seconds"}) {
          if (!step_.contains(key)) return Fail(std::string("missing \"") + key + "\"");
        }
        // The chain stops at the first bad argument. Both distances must be at least 1 pixel, but
        // zero seconds is allowed: the runner then goes straight to the end distance.
        return Point("at", out.point) && Number("from", out.from, 1) && Number("to", out.to, 1) &&
               Seconds(out.seconds);
      case Kind::Wheel: {
        if (!step_.contains("at")) return Fail("missing \"at\"");
        if (!step_.contains("steps")) return Fail("missing \"steps\"");
        const json& v = step_["steps"];
        // The absolute value bounds both directions at once; fractions such as 0.5 pass.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > 100) {
          return Fail("\"steps\" must be a number of wheel steps from -100 to 100");
        }
        out.steps = v.get<double>();
        return Point("at", out.point);
      }
      case Kind::Screenshot:
        if (!step_.contains("file")) return Fail("missing \"file\"");
        return File(out.file, ".png");
      case Kind::Dump:
        if (!step_.contains("file")) return Fail("missing \"file\"");
        return File(out.file, ".json");
      case Kind::Network: {
        if (!step_.contains("reachable") || !step_["reachable"].is_boolean())
          return Fail("\"reachable\" must be true or false");
        const json& v = step_["reachable"];
        out.reachable = v.get<bool>();
        return true;
      }
      case Kind::Release:
      case Kind::Pause:
      case Kind::Quit:
        return true;
    }
    return true;
  }

 private:
  const json& step_;
  int index_;
};

}  // namespace

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find_first_of("/\\") != std::string::npos) return false;
  // Wider than the test for the whole name above: "a..png" is refused too.
  if (name.find("..") != std::string::npos) return false;
  for (const char c : name) {
    // Without the cast, bytes from 0x80 up are negative where char is signed, and a name with
    // UTF-8 letters would be refused as if it held control characters.
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

std::string Describe(const ScriptStep& step) {
  return "step " + std::to_string(step.index) + " (" + NameOf(step.kind) + ")";
}

// Steps are read in order and the first bad one ends the parse. An empty "steps" array gives an
// empty script and no error.
ParsedScript ParseScript(const std::string& text) {
  ParsedScript parsed;
  // With exceptions off, bad text yields a discarded value, which has to be tested before the
  // document is used.
  const json document = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    parsed.error = "the script is not valid JSON";
    return parsed;
  }
  if (!document.is_object() || !document.contains("steps") || !document["steps"].is_array()) {
    parsed.error = "a script is an object {\"steps\": [...]}";
    return parsed;
  }
  int index = 0;
  for (const json& step : document["steps"]) {
    StepReader reader(step, ++index);
    ScriptStep out;
    if (!reader.Read(out)) {
      parsed.error = reader.error;
      // The good steps before the bad one go too, so a failed script cannot be played in part.
      parsed.script.steps.clear();
      return parsed;
    }
    parsed.script.steps.push_back(std::move(out));
  }
  return parsed;
}

ParsedScript LoadScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ParsedScript parsed;
    parsed.error = "cannot read the script " + path;
    return parsed;
  }
  std::ostringstream text;
  // An empty file leaves the text empty, which ParseScript then reports as invalid JSON.
  text << in.rdbuf();
  ParsedScript parsed = ParseScript(text.str());
  // Puts the path in front, as in: play.json: step 2 (move): missing "to".
  if (!parsed.error.empty()) parsed.error = path + ": " + parsed.error;
  return parsed;
}

}  // namespace farm::app
