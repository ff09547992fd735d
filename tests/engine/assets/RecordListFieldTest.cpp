// Lists of plain records (animator clips, for one) read from data and written back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFieldReader.hpp"
#include "engine/assets/JsonFieldWriter.hpp"

namespace engine {
namespace {

// Passes one Fields visitor through a reader and a writer to check that a list of records survives
// the trip both ways. Read fills a Holder from parsed JSON, gathers its object handles as pending
// links and returns the reader's result, which the tests check before looking at the records, the
// links or the error text. The links are not resolved here, so a handle is judged by its path and
// by the address waiting to be filled.
struct Step {
  std::string trigger;
  float seconds = 0;
  Ref<SceneObject> target;
  template <class V>
  void Fields(V& v) {
    v("trigger", trigger);
    v("seconds", seconds);
    v("target", target);
  }
};

struct Holder {
  RecordList<Step> steps;
  template <class V>
  void Fields(V& v) {
    v("steps", steps);
  }
};

LoadResult Read(const nlohmann::json& fields, Holder& holder, PendingLinks& links) {
  JsonFieldReader reader(fields, LoadError{"scene.json", "Panel", "", ""},
                         JsonFieldReader::Strings::ObjectPaths, links);
  holder.Fields(reader);
  return reader.Finish();
}

TEST(RecordListField, ReadsEveryRecordAndWritesTheSameBack) {
  const auto fields = nlohmann::json::parse(
      R"({"steps": [{"trigger": "Open", "seconds": 0.2, "target": "Panel/Body"},
                    {"trigger": "Close", "seconds": 0.5}]})");
  Holder holder;
  PendingLinks links;
  ASSERT_TRUE(Read(fields, holder, links));
  ASSERT_EQ(holder.steps.size(), 2u);
  EXPECT_EQ(holder.steps[0].trigger, "Open");
  EXPECT_FLOAT_EQ(holder.steps[1].seconds, 0.5f);
  // The second record leaves out "target" and adds no link, so two records give one entry.
  ASSERT_EQ(links.refs.size(), 1u) << "handles inside records resolve with the file's others";
  EXPECT_EQ(links.refs[0].path, "Panel/Body");
  // The link points at the handle inside the list's own element, so records must stay where they
  // are until their links have been filled.
  EXPECT_EQ(links.refs[0].ref, &holder.steps[0].target);

  JsonFieldWriter writer;
  holder.Fields(writer);
  EXPECT_EQ(writer.result()["steps"][1]["trigger"], "Close");
  EXPECT_FLOAT_EQ(writer.result()["steps"][0]["seconds"].get<float>(), 0.2f);
}

TEST(RecordListField, ErrorsNameTheRecordAndItsField) {
  struct Case {
    const char* fields;
    const char* field;
  };
  // An object in place of the array is reported against the list itself, with no index. Inside the
  // array the index counts from zero, so the misspelt key in the second record gives
  // "steps[1].secnds"; an unknown key is an error, not something to skip.
  const Case cases[] = {
      {R"({"steps": {"trigger": "Open"}})", "steps"},
      {R"({"steps": [{"trigger": "Open"}, {"secnds": 1}]})", "steps[1].secnds"},
      {R"({"steps": [{"seconds": "soon"}]})", "steps[0].seconds"},
  };
  for (const Case& c : cases) {
    Holder holder;
    PendingLinks links;
    LoadResult result = Read(nlohmann::json::parse(c.fields), holder, links);
    ASSERT_FALSE(result) << c.fields;
    EXPECT_NE(result.Description().find(c.field), std::string::npos) << result.Description();
  }
}

}  // namespace
}  // namespace engine
