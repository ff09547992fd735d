// Collect tasks on the task list: what a fresh task draws, how it counts collected crops, how
// its row offers the end control and what ending pays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/FadeGroup.hpp"
#include "game/farm/Buildable.hpp"
#include "game/tasks/TaskDraw.hpp"
#include "tests/game/support/EventRecorder.hpp"
#include "tests/game/tasks/TaskListScene.hpp"

namespace farm {
namespace {

// A crop of that kind on the plot, as its copy of the template (no shop entry).
Plant& CropOf(TaskListScene& s, const std::string& kind) {
  // The kind must be a template the scene has already added, because the pointer found here is
  // dereferenced for the copy. Each call makes a new crop, so a test can collect the same kind
  // several times.
  engine::SceneObject* tmpl = s.catalogue->FindTemplate(kind);
  EXPECT_NE(tmpl, nullptr);
  return *s.scene.Copy(*tmpl).GetComponent<Plant>();
}

// Start runs one frame of 0.05 s and the first wait ten more, so the rows are read at 0.55 s,
// before the draw. The second wait adds six frames and reads them at 0.85 s, after it. Changing
// the frame length or the pause can move the draw out of that span.
TEST(CollectTask, AFreshStartShowsFullRowsThatDrawTheirContentAfterThePause) {
  TaskListScene s;
  s.AddUsualCatalogue();
  s.Start();
  ASSERT_EQ(s.manager->tasks.size(), 3u);
  EXPECT_EQ(s.RowCount(), 3u);
  // Until the draw the row holds the template's own texts, and is not seen or pressed.
  s.RunSeconds(0.5f);
  EXPECT_EQ(s.Task(0).NameT()->text, "Собрать {0} штук {1}");
  EXPECT_FALSE(s.Task(0).Initialized());
  const auto* fade = s.Task(0).object().GetComponent<engine::FadeGroup>();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->opacity, 0);
  EXPECT_FALSE(fade->catchesInput);

  s.RunSeconds(0.3f);
  for (std::size_t i = 0; i < 3; ++i) {
    const CollectPlants& task = s.Task(i);
    ASSERT_TRUE(task.Initialized());
    ASSERT_NE(task.CollectPlant.get(), nullptr);
    // The draw is random, so the expected texts are built from the task's own count and plant. The
    // name text uses the plant's shown name, such as "Подсолнух", and not the template name
    // Sunflower.
    const std::string count = std::to_string(task.Count);
    EXPECT_EQ(task.NameT()->text, "Собрать " + count + " штук " + task.CollectPlant->objectName());
    EXPECT_EQ(task.ProgressT()->text, "0/" + count);
    EXPECT_EQ(task.Icon()->sprite(), &s.matureSprite);
    const auto* shown = task.object().GetComponent<engine::FadeGroup>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->opacity, 1);
    EXPECT_TRUE(shown->catchesInput);
  }
  // The rows stand one below the other.
  const auto* first = s.Task(0).object().GetComponent<engine::RectTransform>();
  const auto* second = s.Task(1).object().GetComponent<engine::RectTransform>();
  EXPECT_EQ(second->anchoredPosition.y - first->anchoredPosition.y, s.manager->RowStep.y);
}

TEST(CollectTask, DrawsAnyPlantButTheFirstAnyCountFromZeroToNineAndSometimesNoPrize) {
  TaskListScene s;
  s.AddUsualCatalogue();
  std::vector<engine::Asset*> catalogue = s.catalogue->assets();
  engine::Random random(11);
  std::set<std::string> plants;
  std::set<int> counts;
  std::set<std::string> prizes;
  for (int i = 0; i < 400; ++i) {
    const auto drawn = DrawTask(catalogue, random);
    ASSERT_TRUE(drawn.has_value());
    plants.insert(drawn->plant->object().name());
    counts.insert(drawn->count);
    prizes.insert(drawn->prize != nullptr ? drawn->prize->name() : "none");
  }
  EXPECT_EQ(plants, (std::set<std::string>{"Carrot", "Sunflower"}));
  // The set is sorted, so its ends are the smallest and largest count; ten different whole numbers
  // from 0 to 9 then leave no gap.
  EXPECT_EQ(*counts.begin(), 0);
  EXPECT_EQ(*counts.rbegin(), 9);
  EXPECT_EQ(counts.size(), 10u);
  // Two items and one shop entry, which gives no prize.
  EXPECT_EQ(prizes, (std::set<std::string>{"EggItem", "MilkItem", "none"}));
}

// The first plant is never drawn, so one plant leaves as little to choose from as none. An item is
// present in both passes, so a lack of prizes cannot be the reason for the empty list.
TEST(CollectTask, ACatalogueWithFewerThanTwoPlantKindsDrawsNoTask) {
  for (int plants = 0; plants < 2; ++plants) {
    SCOPED_TRACE(plants);
    TaskListScene s;
    if (plants == 1) s.AddPlant("Wheat", "Пшеница");
    s.AddItem("EggItem");
    s.Start();
    s.RunSeconds(1);
    EXPECT_TRUE(s.manager->tasks.empty());
    EXPECT_EQ(s.RowCount(), 0u);
  }
}

TEST(CollectTask, CountsOnlyCropsOfItsKindAndKeepsCountingPastTheCount) {
  TaskListScene s;
  s.AddUsualCatalogue();
  s.Start(1);
  s.RunSeconds(0.75f);
  CollectPlants& task = s.Task(0);
  task.SetData("Carrot", 2, 0);
  task.ShowContent();

  struct Case {
    const char* collected;
    const char* progress;
    bool endShown;
  };
  // The cases build on each other, since one task runs through the whole table: two crops of other
  // kinds leave it at 0, then three carrots bring it to 1, 2 and 3. The end control appears at 2
  // of 2 and stays at 3 of 2.
  const Case cases[] = {
      {"Sunflower", "0/2", false}, {"Wheat", "0/2", false}, {"Carrot", "1/2", false},
      {"Carrot", "2/2", true},     {"Carrot", "3/2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.collected);
    Plant& crop = CropOf(s, c.collected);
    crop.Collect();
    s.Frame();
    EXPECT_EQ(task.ProgressT()->text, c.progress);
    EXPECT_EQ(task.EndButton()->object().activeSelf(), c.endShown);
  }
  // A building or any other kind is no crop at all.
  EventsManager::OnCollected(nullptr);
  EXPECT_EQ(task.Collected, 3);
}

TEST(CollectTask, ACropBoughtFromItsShopEntryCountsForTheEntrysTemplate) {
  TaskListScene s;
  s.AddUsualCatalogue();
  BuildableObject& entry = s.AddEntry("CarrotEntry");
  entry.objectTemplate = s.catalogue->FindTemplate("Carrot")->GetComponent<Plant>();
  s.Start(1);
  s.RunSeconds(0.75f);
  CollectPlants& task = s.Task(0);
  task.SetData("Carrot", 1, 0);
  Plant& renamed = CropOf(s, "Sunflower");
  // The crop is a copy of the sunflower, but its entry points to the carrot template. The entry
  // wins, so the carrot task counts it; going by the crop's own template would leave the count at
  // 0.
  renamed.buildableObject = &entry;
  renamed.Collect();
  EXPECT_EQ(task.Collected, 1);
}

TEST(CollectTask, EndingPaysThePrizeOnceThroughTheBusAndRemovesTheRow) {
  TaskListScene s;
  s.AddUsualCatalogue();
  Item& egg = *s.catalogue->FindRecord<Item>("EggItem");
  s.Start();
  s.RunSeconds(0.75f);
  CollectPlants& task = s.Task(1);
  // A count of 0 is already reached with 0 collected, so the end control shows without any crop.
  // Data and prize are set before ShowContent, which brings the row up to date with them.
  task.SetData("Carrot", 0, 0);
  task.set_Prize(&egg);
  task.ShowContent();
  ASSERT_TRUE(task.EndButton()->object().activeSelf());
  EXPECT_TRUE(task.PrizeIcon()->object().activeSelf());

  EventRecorder paid(EventsManager::GetItemHandler);
  task.EndButton()->Click();
  // The second click comes before another frame has run, while the row's object still exists, and
  // must not pay again.
  task.EndButton()->Click();
  ASSERT_EQ(paid.count(), 1u);
  EXPECT_EQ(std::get<0>(paid.last()), &task);
  EXPECT_EQ(std::get<1>(paid.last()), &egg);
  EXPECT_EQ(s.manager->tasks.size(), 2u);
  EXPECT_THAT(s.manager->paidPrizes(), ::testing::ElementsAre(&egg));
  s.Frame();
  EXPECT_EQ(s.RowCount(), 2u);
}

TEST(CollectTask, ATaskWithoutPrizeShowsNoPrizePictureAndLeavesTheListWithoutPaying) {
  TaskListScene s;
  s.AddUsualCatalogue();
  s.Start();
  s.RunSeconds(0.75f);
  CollectPlants& task = s.Task(0);
  task.SetData("Sunflower", 0, 0);
  task.set_Prize(nullptr);
  task.ShowContent();
  EXPECT_FALSE(task.PrizeIcon()->object().activeSelf());

  EventRecorder paid(EventsManager::GetItemHandler);
  task.EndButton()->Click();
  // Without a prize no item event is raised at all, yet the list still shrinks from three tasks to
  // two.
  EXPECT_TRUE(paid.empty());
  ASSERT_EQ(s.manager->tasks.size(), 2u);
  for (const auto& t : s.manager->tasks) EXPECT_NE(t.get(), &task);
  s.Frame();
  EXPECT_EQ(s.RowCount(), 2u);
  // The ended task no longer counts anything.
  CropOf(s, "Sunflower").Collect();
  s.Frame();
}

}  // namespace
}  // namespace farm
