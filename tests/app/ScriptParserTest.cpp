// The play script's steps as read, bad steps refused with a message that names the step, and
// the command line.
#include <gtest/gtest.h>

#include "app/Options.hpp"
#include "app/Script.hpp"

namespace farm::app {
namespace {

using Kind = ScriptStep::Kind;

// One script read in a single pass, then checked step by step in the order written: s[0] is the
// first wait and s[13] the last.
TEST(ScriptParser, EveryStepKind) {
  const ParsedScript parsed = ParseScript(R"({"steps": [
    {"do": "wait", "frames": 5}, {"do": "wait", "seconds": 1.5},
    {"do": "tap", "at": [10, 20.5]}, {"do": "tap", "target": "Canvas/ShopB"},
    {"do": "press", "at": [1, 2]}, {"do": "press", "target": "Bed"},
    {"do": "move", "to": [3, 4]}, {"do": "release"},
    {"do": "hold", "target": "Carrot", "seconds": 1},
    {"do": "screenshot", "file": "shop.png"}, {"do": "dump", "file": "state.json"},
    {"do": "pause"}, {"do": "quit"}, {"do": "wait", "until": "saved", "seconds": 30}]})");
  // The error and the count are asserted before anything else, because the checks below index the
  // vector without looking at its size.
  ASSERT_EQ(parsed.error, "");
  const auto& s = parsed.script.steps;
  ASSERT_EQ(s.size(), 14u);
  EXPECT_EQ(s[0].kind, Kind::Wait);
  EXPECT_EQ(s[0].frames, 5);
  EXPECT_EQ(s[1].seconds, 1.5);
  // A wait holds frames or seconds, not both; the one that was not given reads as false.
  EXPECT_FALSE(s[1].frames);
  EXPECT_EQ(s[2].kind, Kind::Tap);
  // 20.5 has an exact float form, so the point can be compared for equality without a tolerance.
  EXPECT_EQ(s[2].point, (engine::Vec2{10, 20.5f}));
  EXPECT_EQ(s[3].target, "Canvas/ShopB");
  // A step aimed by name leaves its point empty. The parser keeps the target as text and knows no
  // scene, so whether such an object exists is found out only when the step runs.
  EXPECT_FALSE(s[3].point);
  EXPECT_EQ(s[4].kind, Kind::Press);
  EXPECT_EQ(s[5].target, "Bed");
  EXPECT_EQ(s[6].kind, Kind::Move);
  EXPECT_EQ(s[6].point, (engine::Vec2{3, 4}));
  EXPECT_EQ(s[7].kind, Kind::Release);
  EXPECT_EQ(s[8].kind, Kind::Hold);
  EXPECT_EQ(s[8].target, "Carrot");
  EXPECT_EQ(s[8].seconds, 1.0);
  EXPECT_EQ(s[9].kind, Kind::Screenshot);
  EXPECT_EQ(s[9].file, "shop.png");
  EXPECT_EQ(s[10].kind, Kind::Dump);
  EXPECT_EQ(s[11].kind, Kind::Pause);
  EXPECT_EQ(s[12].kind, Kind::Quit);
  EXPECT_EQ(s[13].kind, Kind::Wait);
  // A wait with "until" sets the flag of the state it names and leaves the other unset. Its
  // seconds are then the longest time to wait, here 30, not a fixed length.
  EXPECT_TRUE(s[13].until_saved);
  EXPECT_FALSE(s[13].until_loaded);
  EXPECT_EQ(s[13].seconds, 30.0);
  // A step's index counts from 1, as the messages do, while the vector counts from 0: s[12] has
  // index 13, and s[3] is described as step 4.
  EXPECT_EQ(s[12].index, 13);
  EXPECT_EQ(Describe(s[3]), "step 4 (tap)");
}

// Both steps need a point in "at", and neither accepts a target in its place here. The step's
// amounts are kept as numbers with their sign and fraction.
TEST(ScriptParser, PinchAndWheelStepsTakeTheirPointAndAmounts) {
  const ParsedScript parsed = ParseScript(R"({"steps": [
    {"do": "pinch", "at": [640, 360], "from": 100, "to": 300, "seconds": 0.5},
    {"do": "wheel", "at": [10, 20], "steps": -2.5}]})");
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.script.steps.size(), 2u);
  const ScriptStep& pinch = parsed.script.steps[0];
  EXPECT_EQ(pinch.kind, Kind::Pinch);
  EXPECT_EQ(pinch.point, (engine::Vec2{640, 360}));
  EXPECT_EQ(pinch.from, 100);
  EXPECT_EQ(pinch.to, 300);
  EXPECT_EQ(pinch.seconds, 0.5);
  const ScriptStep& wheel = parsed.script.steps[1];
  EXPECT_EQ(wheel.kind, Kind::Wheel);
  EXPECT_EQ(wheel.point, (engine::Vec2{10, 20}));
  // A negative, fractional amount is valid: the limits are -100 and 100, so -2.5 is kept as it is,
  // neither rounded nor made positive.
  EXPECT_EQ(wheel.steps, -2.5);
  EXPECT_EQ(Describe(wheel), "step 2 (wheel)");
}

// Both values are tried in one script, so a parser that ignored "reachable" and left a fixed
// default would fail on one of the two steps.
TEST(ScriptParser, TheNetworkStepSaysWhatTheReachabilityQueryAnswers) {
  const ParsedScript parsed = ParseScript(
      R"({"steps": [{"do": "network", "reachable": false}, {"do": "network", "reachable": true}]})");
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.script.steps.size(), 2u);
  EXPECT_EQ(parsed.script.steps[0].kind, Kind::Network);
  EXPECT_FALSE(parsed.script.steps[0].reachable);
  EXPECT_TRUE(parsed.script.steps[1].reachable);
  EXPECT_EQ(Describe(parsed.script.steps[1]), "step 2 (network)");
}

// Each message is compared whole, so a change of wording in the parser has to be made here too.
// The step's kind stands in brackets once "do" is known, even for an unknown word such as "jump";
// without a "do" there is only the number.
TEST(ScriptParser, BadScriptsSayWhatAndWhere) {
  struct Case {
    const char* script;
    const char* error;
  };
  // Some rows also fix which check comes first. A tap with both a malformed "at" and a target is
  // told to give one of them, not that "at" has the wrong shape. The dump paths end in .json, so
  // what they are refused for is the folder part and not the ending.
  const Case cases[] = {
      {"not json", "the script is not valid JSON"},
      {R"([{"do": "quit"}])", "a script is an object {\"steps\": [...]}"},
      {R"({"steps": [{"do": "quit"}, 7]})", "step 2: a step must be an object with \"do\""},
      {R"({"steps": [{"frames": 1}]})", "step 1: missing \"do\""},
      {R"({"steps": [{"do": "jump"}]})", "step 1 (jump): unknown step \"jump\""},
      {R"({"steps": [{"do": "wait"}]})", "step 1 (wait): give either \"frames\" or \"seconds\""},
      {R"({"steps": [{"do": "wait", "frames": 1, "seconds": 1}]})",
       "step 1 (wait): give either \"frames\" or \"seconds\""},
      {R"({"steps": [{"do": "wait", "frames": -1}]})",
       "step 1 (wait): \"frames\" must be a whole number >= 0"},
      {R"({"steps": [{"do": "wait", "frames": 1.5}]})",
       "step 1 (wait): \"frames\" must be a whole number >= 0"},
      {R"({"steps": [{"do": "wait", "seconds": "1"}]})",
       "step 1 (wait): \"seconds\" must be a number of game seconds >= 0"},
      {R"({"steps": [{"do": "wait", "until": "ready", "seconds": 5}]})",
       "step 1 (wait): \"until\" must be \"loaded\" or \"saved\""},
      {R"({"steps": [{"do": "wait", "until": "saved", "frames": 5}]})",
       "step 1 (wait): \"until\" takes the longest wait in \"seconds\""},
      {R"({"steps": [{"do": "wait", "until": "loaded"}]})",
       "step 1 (wait): \"until\" takes the longest wait in \"seconds\""},
      {R"({"steps": [{"do": "wait", "until": "loaded", "frames": 5}]})",
       "step 1 (wait): \"until\" takes the longest wait in \"seconds\""},
      {R"({"steps": [{"do": "tap"}]})", "step 1 (tap): give either \"at\" or \"target\""},
      {R"({"steps": [{"do": "tap", "at": [1], "target": "A"}]})",
       "step 1 (tap): give either \"at\" or \"target\""},
      {R"({"steps": [{"do": "press", "at": [1, "2"]}]})",
       "step 1 (press): \"at\" must be [x, y] in screen pixels"},
      {R"({"steps": [{"do": "press", "target": ""}]})",
       "step 1 (press): \"target\" must be the name or path of a scene object"},
      {R"({"steps": [{"do": "move"}]})", "step 1 (move): missing \"to\""},
      {R"({"steps": [{"do": "release", "at": [1, 2]}]})", "step 1 (release): unexpected \"at\""},
      {R"({"steps": [{"do": "hold", "target": "A"}]})", "step 1 (hold): missing \"seconds\""},
      {R"({"steps": [{"do": "hold", "seconds": 1}]})", "step 1 (hold): missing \"target\""},
      {R"({"steps": [{"do": "screenshot"}]})", "step 1 (screenshot): missing \"file\""},
      {R"({"steps": [{"do": "pinch", "at": [1, 2], "from": 10, "to": 20}]})",
       "step 1 (pinch): missing \"seconds\""},
      {R"({"steps": [{"do": "pinch", "at": [1, 2], "from": 0, "to": 20, "seconds": 1}]})",
       "step 1 (pinch): \"from\" must be a number >= 1"},
      {R"({"steps": [{"do": "wheel", "at": [1, 2], "steps": 1000}]})",
       "step 1 (wheel): \"steps\" must be a number of wheel steps from -100 to 100"},
      {R"({"steps": [{"do": "wheel", "steps": 1}]})", "step 1 (wheel): missing \"at\""},
      {R"({"steps": [{"do": "network"}]})",
       "step 1 (network): \"reachable\" must be true or false"},
      {R"({"steps": [{"do": "network", "reachable": "no"}]})",
       "step 1 (network): \"reachable\" must be true or false"},
      {R"({"steps": [{"do": "screenshot", "file": "a.jpg"}]})",
       "step 1 (screenshot): \"file\" must end in .png"},
      {R"({"steps": [{"do": "dump", "file": "../../etc/x.json"}]})",
       "step 1 (dump): \"file\" must be a plain file name inside the output directory, not "
       "\"../../etc/x.json\""},
      {R"({"steps": [{"do": "dump", "file": "/tmp/x.json"}]})",
       "step 1 (dump): \"file\" must be a plain file name inside the output directory, not "
       "\"/tmp/x.json\""},
  };
  for (const Case& c : cases) {
    const ParsedScript parsed = ParseScript(c.script);
    EXPECT_EQ(parsed.error, c.error) << c.script;
    // A bad script yields no steps at all, not the good ones before the fault: {"do": "quit"}
    // followed by 7 fails at step 2, and the valid quit is not returned either. No half of a
    // script can be played by mistake.
    EXPECT_TRUE(parsed.script.steps.empty()) << c.script;
  }
  // A file that cannot be read is reported through the same error field, with its path in place of
  // a step number.
  EXPECT_EQ(LoadScript("/nonexistent/play.json").error,
            "cannot read the script /nonexistent/play.json");
}

// The rule that keeps screenshots and dumps inside the output directory. Spaces and a single
// leading dot are allowed.
TEST(ScriptParser, PlainFileNames) {
  for (const char* good : {"a.png", "shop 1.json", "state-2.json", ".hidden.png"}) {
    EXPECT_TRUE(IsPlainFileName(good)) << good;
  }
  // Beyond the empty name and the two directory names, both kinds of slash and a control character
  // are refused. "..png" is refused for its two leading dots although it holds no separator.
  for (const char* bad : {"", ".", "..", "a/b.png", "..png", "a\\b.png", "x\n.png"}) {
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  }
}

TEST(CommandLine, OptionsAndErrors) {
  // The two flags stand alone, while each of the other options takes the argument after it as its
  // value. The size is one argument split at the x: "640x480" gives width 640 and height 480.
  const ParsedOptions all =
      ParseOptions({"--headless", "--sim-clock", "--scene", "s.json", "--script", "p.json", "--out",
                    "o", "--data-dir", "d", "--frames", "600", "--size", "640x480"});
  ASSERT_EQ(all.error, "");
  const Options& o = all.options;
  EXPECT_TRUE(o.headless && o.simClock && !o.help);
  EXPECT_EQ(o.scene, "s.json");
  EXPECT_EQ(o.script, "p.json");
  EXPECT_EQ(o.out, "o");
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.frames, 600);
  EXPECT_EQ(o.width, 640);
  EXPECT_EQ(o.height, 480);

  // An empty command line is valid and shows the defaults: a window of 1280 by 720 and no limit on
  // frames.
  const ParsedOptions none = ParseOptions({});
  EXPECT_EQ(none.error, "");
  EXPECT_FALSE(none.options.headless);
  EXPECT_EQ(none.options.width, 1280);
  EXPECT_EQ(none.options.height, 720);
  EXPECT_FALSE(none.options.frames);
  EXPECT_TRUE(ParseOptions({"--help"}).options.help);
  EXPECT_EQ(none.options.storage, "");
  // The address is kept exactly as typed, closing slash included; it is EmbeddedStorage::Start
  // that trims it later.
  for (const char* url :
       {"http://127.0.0.1:3005", "https://farm.example:3005/", "http://[::1]:3005"})
    EXPECT_EQ(ParseOptions({"--storage", url}).options.storage, url);

  struct Bad {
    std::vector<std::string> args;
    const char* error;
  };
  // An option that ends the command line gets the same message as one with a bad value. "-3" is
  // taken as the value of --frames and fails as a number, not as an unknown option. A storage
  // address needs http or https and a host, and may not carry a path such as /api.
  const Bad bad[] = {
      {{"--fast"}, "unknown option --fast"},
      {{"--scene"}, "--scene needs a file"},
      {{"--frames", "ten"}, "--frames needs a whole number >= 0"},
      {{"--frames", "-3"}, "--frames needs a whole number >= 0"},
      {{"--size", "1280"}, "--size needs WIDTHxHEIGHT in pixels, such as 1280x720"},
      {{"--size", "0x720"}, "--size needs WIDTHxHEIGHT in pixels, such as 1280x720"},
      {{"--storage"}, "--storage needs an address such as http://127.0.0.1:3005"},
      {{"--storage", "127.0.0.1:3005"}, "--storage needs an address such as http://127.0.0.1:3005"},
      {{"--storage", "ftp://h:1"}, "--storage needs an address such as http://127.0.0.1:3005"},
      {{"--storage", "http://h:3005/api"},
       "--storage needs an address such as http://127.0.0.1:3005"},
      {{"--storage", "http://"}, "--storage needs an address such as http://127.0.0.1:3005"},
  };
  // The first argument labels a failure, so every row needs at least one.
  for (const Bad& b : bad) EXPECT_EQ(ParseOptions(b.args).error, b.error) << b.args[0];
}

}  // namespace
}  // namespace farm::app
