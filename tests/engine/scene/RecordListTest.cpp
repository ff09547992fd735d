// Lists of records in a field list: visitors reach each record's fields, and a template copy
// remaps the handles inside the records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"

namespace engine {
namespace {

struct Stage {
  std::string name;
  float seconds = 1;
  Ref<SceneObject> look;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("seconds", seconds);
    v("look", look);
  }
};

class Staged : public ComponentOf<Staged> {
 public:
  static constexpr const char* kTypeName = "Staged";
  RecordList<Stage> stages;
  template <class V>
  void Fields(V& v) {
    v("stages", stages);
  }
};

// Overrides `Visit` for floats and record lists alone, so a record's string and handle leave no
// entry in `seen`.
class NameCollector : public FieldVisitor {
 public:
  std::vector<std::string> seen;
  void Visit(std::string_view name, float&) override { seen.push_back(std::string(name)); }
  // Hands itself to each record in turn, so the fields of the records follow the list's own name
  // in `seen`.
  void Visit(std::string_view name, RecordListBase& list) override {
    seen.push_back(std::string(name));
    for (std::size_t i = 0; i < list.Size(); ++i) list.VisitRecord(i, *this);
  }
};

TEST(RecordList, VisitorsReachTheRecordsAndCopiesRemapTheirHandles) {
  Scene scene;
  SceneObject tmpl("Crop");
  SceneObject& sprout = tmpl.CreateChild("Sprout");
  Staged& staged = tmpl.AddComponent<Staged>();
  staged.stages.items.push_back({"seeds", 2, Ref<SceneObject>()});
  // This handle points at a child inside the template, so a copy has to remap it; the record
  // before it holds an empty handle.
  staged.stages.items.push_back({"sprout", 3, Ref<SceneObject>(sprout)});

  NameCollector names;
  staged.VisitFields(names);
  // One entry for the list, then one "seconds" for each of the two records.
  EXPECT_EQ(names.seen, (std::vector<std::string>{"stages", "seconds", "seconds"}));

  SceneObject& copy = scene.Copy(tmpl);
  Staged* copied = copy.GetComponent<Staged>();
  ASSERT_EQ(copied->stages.size(), 2u);
  EXPECT_FLOAT_EQ(copied->stages[1].seconds, 3);
  // Sprout is the template's only child, so its counterpart is the copy's first child.
  EXPECT_EQ(copied->stages[1].look.get(), copy.children()[0].get());
  // Copying must leave the template's own handle on its own child.
  EXPECT_EQ(staged.stages[1].look.get(), &sprout);
}

}  // namespace
}  // namespace engine
