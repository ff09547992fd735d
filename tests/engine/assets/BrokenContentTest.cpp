// A broken content file stops the catalogue load with one error that names the file, the
// entry and the field, and says what is wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/assets/CatalogueLoader.hpp"
#include "tests/engine/assets/AssetTestTypes.hpp"

namespace engine::test {
namespace {

using ::testing::HasSubstr;

// Runs LoadCatalogue on small content folders that each hold one input and compares the outcome
// with what is expected. In the parameterised test a table row carries the faulty text and the
// parts of the error it should cause; the text is written next to a good file, a manifest names
// both, and the load goes into an empty catalogue. Two further tests build their input by hand:
// documents nested from repeated fragments, and a manifest whose file isn't there. Types and
// folder helper come from the shared test header, and every load starts with a new folder, type
// registry and catalogue.
struct BrokenCase {
  const char* what;
  const char* file;     // written as "bad.json" (or the name given by `file_name`)
  const char* entry;    // expected in the error, "" when none
  const char* field;    // expected in the error, "" when none
  const char* message;  // a part of the expected message
  const char* file_name = "bad.json";
};

// How much an error can name depends on how far loading gets. 1e309 overflows a double while the
// text is parsed, before there is an entry to name; 1e39 parses as a double and fails only against
// a float's limit of about 3.4e38, when entry and field are known. 3000000000 likewise exceeds
// 2147483647, the largest signed 32-bit integer. A child in a template is named by its path,
// Beet/Leaf, and an entry of unknown kind by its place counted from one, #1, even though it has a
// name.
const BrokenCase kCases[] = {
    {"wrong value type",
     R"({"assets": [{"kind": "record", "type": "Seed", "name": "Beet", "fields": {"Price": "ten"}}]})",
     "Beet", "Seed.Price", "expected an integer, got \"ten\""},
    {"integer out of range",
     R"({"assets": [{"kind": "record", "type": "Seed", "name": "Beet", "fields": {"Price": 3000000000}}]})",
     "Beet", "Seed.Price", "32-bit range"},
    {"misspelt field",
     R"({"assets": [{"kind": "record", "type": "Seed", "name": "Beet", "fields": {"price": 1}}]})",
     "Beet", "Seed.price", "no such field"},
    {"unknown record type", R"({"assets": [{"kind": "record", "type": "Sead", "name": "Beet"}]})",
     "Beet", "", "unknown record type \"Sead\""},
    {"unknown component type",
     R"({"assets": [{"kind": "template", "name": "Beet", "children": [{"name": "Leaf", "components": [{"type": "Crap"}]}]}]})",
     "Beet/Leaf", "", "unknown component type \"Crap\""},
    {"handle to a missing object",
     R"({"assets": [{"kind": "template", "name": "Beet", "components": [{"type": "Crop", "fields": {"marker": "Beet/Nowhere"}}]}]})",
     "Beet", "Crop.marker", "no object \"Beet/Nowhere\""},
    {"handle to an object without that component",
     R"({"assets": [{"kind": "template", "name": "Beet", "components": [{"type": "Crop", "fields": {"marker": "Beet"}}]}]})",
     "Beet", "Crop.marker", "nothing of the field's type"},
    {"handle to a missing template",
     R"({"assets": [{"kind": "record", "type": "Seed", "name": "Beet", "fields": {"objectTemplate": "BeetPlant"}}]})",
     "Beet", "Seed.objectTemplate", "no template \"BeetPlant\""},
    {"missing asset",
     R"({"assets": [{"kind": "record", "type": "Seed", "name": "Beet", "fields": {"next": "Turnip"}}]})",
     "Beet", "Seed.next", "no asset \"Turnip\""},
    {"asset of another type",
     R"({"assets": [{"kind": "template", "name": "Beet", "components": [{"type": "Crop", "fields": {"record": "Beet"}}]}]})",
     "Beet", "Crop.record", "no asset \"Beet\""},
    {"enumeration value that doesn't exist",
     R"({"assets": [{"kind": "template", "name": "Beet", "components": [{"type": "Crop", "fields": {"stage": "Ripe"}}]}]})",
     "Beet", "Crop.stage", "no value named \"Ripe\" (Seeds, Sprout, Mature)"},
    {"vector of the wrong size",
     R"({"assets": [{"kind": "template", "name": "Beet", "components": [{"type": "Crop", "fields": {"cell": [1, 2, 3]}}]}]})",
     "Beet", "Crop.cell", "array of 2 numbers"},
    {"unknown object key",
     R"({"assets": [{"kind": "template", "name": "Beet", "postion": [1, 2]}]})", "Beet", "",
     "unknown key \"postion\""},
    {"unknown asset kind", R"({"assets": [{"kind": "sound", "name": "Moo"}]})", "#1", "",
     "unknown kind of asset \"sound\""},
    {"syntax error", R"({"assets": [{"kind": "record",]})", "", "", "not valid JSON"},
    {"number past a double",
     R"({"assets": [{"kind": "record", "type": "Seed", "name": "Beet", "fields": {"Price": 1e309}}]})",
     "", "", "a number out of range: number overflow parsing '1e309'"},
    {"number past a float",
     R"({"assets": [{"kind": "template", "name": "Beet", "components": [{"type": "Crop", "fields": {"growth": -1e39}}]}]})",
     "Beet", "Crop.growth", "out of the range of a float: -1e+39"},
    {"vector past a float",
     R"({"assets": [{"kind": "template", "name": "Beet", "components": [{"type": "Crop", "fields": {"offset": [0, 4e38]}}]}]})",
     "Beet", "Crop.offset", "out of the range of a float"},
    {"position past a float",
     R"({"assets": [{"kind": "template", "name": "Beet", "position": [1e39, 0]}]})", "Beet", "",
     "\"position\" must be [x, y] or [x, y, z] in a float's range"},
    {"unknown file type", "", "", "", "no loader for files of type \".wav\"", "moo.wav"},
};

// Empty because the test body builds its own folder, types and catalogue; the class only fixes
// BrokenCase as the parameter type.
class BrokenContentTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContentTest, NamesFileEntryAndField) {
  const BrokenCase& c = GetParam();
  ContentFolder folder;
  // The good file stands first in the manifest, so the loader has to get past it and blame the
  // second file.
  folder.Write("good.json", R"({"assets": [{"kind": "record", "type": "Seed", "name": "Ok"}]})");
  // moo.wav is not put on disk: its row expects a refusal by file type, so the extension has to be
  // checked before the file is opened.
  if (std::string(c.file_name) != "moo.wav") folder.Write(c.file_name, c.file);
  const auto manifest = folder.Write(
      "manifest.json", std::string(R"({"files": ["good.json", ")") + c.file_name + "\"]}");
  ContentTypes types = TestTypes();
  Catalogue catalogue;

  const LoadResult result = LoadCatalogue(manifest, types, catalogue);
  // Ends the case on an unexpected success, since the lines below read the error of a failed load.
  ASSERT_FALSE(result) << c.what;
  EXPECT_THAT(result.error().file, HasSubstr(c.file_name)) << c.what;
  // Entry and field are compared whole, so "" in a row demands that the error leaves them empty.
  // File and message need only contain the expected part, which leaves room for a folder path
  // around the name.
  EXPECT_EQ(result.error().entry, c.entry) << c.what;
  EXPECT_EQ(result.error().field, c.field) << c.what;
  EXPECT_THAT(result.error().message, HasSubstr(c.message)) << c.what;
  EXPECT_THAT(result.Description(), HasSubstr(c.file_name)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenContentTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores here and
                           // needs a different name for each row: "number past a float" becomes
                           // "numberpastafloat". Two rows whose texts differ only in spaces or
                           // punctuation would clash.
                           std::string name;
                           for (const char* c = info.param.what; *c != 0; ++c) {
                             // Without the cast a plain char can be negative for a non-ASCII byte,
                             // and std::isalnum is undefined for such values.
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

// Nesting beyond the bound is refused while the file is read, wherever it sits: the walks
// over a document (the object tree, the texts of errors) would run out of stack on it.
TEST(BrokenContent, NestingTooDeepIsRefusedAndNestingWithinTheBoundIsRead) {
  // Repeats the opening text, then the closing text, around the inner one: three levels of "[" and
  // "]" give "[[[]]]".
  const auto nested = [](int levels, const std::string& open, const std::string& inner,
                         const std::string& close) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
  };
  // One repeat opens two levels, an object and its children array. Sixty repeats make 120, and the
  // four around them (document, assets array, template, its children array) bring the total to
  // 124, within the bound of 128; 63 repeats would make 130.
  const std::string child_open = R"({"name": "Leaf", "children": [)";
  const struct {
    const char* what;
    std::string manifest;  // "" for the usual one naming bad.json
    std::string file;      // bad.json
    const char* failure;   // "" when it loads
  } cases[] = {
      {"in the manifest", R"({"files": )" + nested(100'000, "[", "", "]") + "}", "",
       "nested deeper than 128 levels"},
      {"in a field", "",
       R"({"assets": [{"kind": "record", "type": "Seed", "name": "Beet", "fields": {"Name": )" +
           nested(100'000, "[", "", "]") + "}}]}",
       "nested deeper than 128 levels"},
      {"in a template's children", "",
       R"({"assets": [{"kind": "template", "name": "Beet", "children": [)" +
           nested(50'000, child_open, "", "]}") + "]}]}",
       "nested deeper than 128 levels"},
      {"a tree of 60 levels", "",
       R"({"assets": [{"kind": "template", "name": "Beet", "children": [)" +
           nested(60, child_open, "", "]}") + "]}]}",
       ""},
  };
  for (const auto& c : cases) {
    // The folder's path comes from the test's name, which is the same on every pass; the
    // constructor empties it, so no case sees the files of the one before.
    ContentFolder folder;
    folder.Write("bad.json", c.file);
    const auto manifest = folder.Write(
        "manifest.json", c.manifest.empty() ? R"({"files": ["bad.json"]})" : c.manifest);
    ContentTypes types = TestTypes();
    Catalogue catalogue;
    const LoadResult result = LoadCatalogue(manifest, types, catalogue);
    // A load that succeeds has no error to inspect, so the checks below are skipped.
    if (*c.failure == 0) {
      EXPECT_TRUE(result) << c.what << ": " << result.Description();
      continue;
    }
    ASSERT_FALSE(result) << c.what;
    // The blame must fall on the file that holds the nesting, which is the manifest itself when
    // the case supplies one.
    EXPECT_THAT(result.Description(), HasSubstr(c.manifest.empty() ? "bad.json" : "manifest.json"))
        << c.what;
    EXPECT_THAT(result.error().message, HasSubstr(c.failure)) << c.what;
  }
}

// Files of type .json do have a loader, so unlike the .wav row this load gets as far as opening
// the file and fails there.
TEST(BrokenManifest, AMissingFileIsNamed) {
  ContentFolder folder;
  const auto manifest = folder.Write("manifest.json", R"({"files": ["records/none.json"]})");
  ContentTypes types = TestTypes();
  Catalogue catalogue;
  const LoadResult result = LoadCatalogue(manifest, types, catalogue);
  ASSERT_FALSE(result);
  EXPECT_THAT(result.Description(), HasSubstr("records/none.json"));
  EXPECT_THAT(result.Description(), HasSubstr("cannot open"));
}

}  // namespace
}  // namespace engine::test
