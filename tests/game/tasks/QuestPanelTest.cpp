// The quest panel of the tasks window: three step rows filled from an authored quest, rows
// without a step hidden for good; the window opened and closed by its two buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Sprite.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/EventsManager.hpp"
#include "game/tasks/QuestButton.hpp"
#include "game/tasks/QuestsManager.hpp"
#include "game/tasks/TasksWindow.hpp"
#include "tests/game/support/EventRecorder.hpp"

namespace farm {
namespace {

class QuestPanelTest : public ::testing::Test {
 protected:
  // The event bus and the manager's instance are static and outlive a test, so both are cleared
  // before and after each one.
  void SetUp() override {
    EventsManager::ResetForTests();
    QuestsManager::instance = nullptr;
    // The guard lives to the end of SetUp, so the manager's fields and lists are filled while the
    // scene is still loading.
    auto loading = scene.BeginLoading();
    engine::SceneObject& panel = scene.CreateObject("QuestPanel");
    manager = &panel.AddComponent<QuestsManager>();
    manager->Name = &panel.CreateChild("QuestName").AddComponent<engine::Text>();
    manager->completedSpr = &done;
    manager->uncompletedSpr = &open;
    for (int i = 0; i < 3; ++i) {
      engine::SceneObject& row = panel.CreateChild("Step" + std::to_string(i + 1));
      // The four lists share one index: entry i of each belongs to the same step, so they must be
      // filled together, row by row.
      manager->listTasks.items.emplace_back(row.AddComponent<engine::Image>());
      manager->listImg.items.emplace_back(row.CreateChild("Img").AddComponent<engine::Image>());
      manager->listDescription.items.emplace_back(
          row.CreateChild("Description").AddComponent<engine::Text>());
      manager->listProgress.items.emplace_back(
          row.CreateChild("Progress").AddComponent<engine::Text>());
    }
  }
  void TearDown() override {
    QuestsManager::instance = nullptr;
    EventsManager::ResetForTests();
  }

  // Builds a quest of at most four steps, the size of the pictures array. The step at index i gets
  // the number i + 2, so the first row reads "0/2" while its description says 1, and a mix-up of
  // the two would show.
  QuestMain& Quest(const std::string& name, std::size_t steps) {
    auto quest = std::make_unique<QuestMain>();
    quest->Name = name;
    for (std::size_t i = 0; i < steps; ++i) {
      QuestTask step;
      step.Img = &pictures[i];
      step.Description = "Шаг " + std::to_string(i + 1);
      step.Step = static_cast<std::int32_t>(i + 2);
      quest->tasks.items.push_back(step);
    }
    quests.push_back(std::move(quest));
    return *quests.back();
  }
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (const auto& row : manager->listTasks) shown.push_back(row->object().activeSelf());
    return shown;
  }

  engine::Scene scene;
  QuestsManager* manager = nullptr;
  engine::Sprite done;
  engine::Sprite open;
  engine::Sprite pictures[4];
  // Held by pointer so that the references Quest returns, and the quest the manager points to,
  // stay valid when the vector grows.
  std::vector<std::unique_ptr<QuestMain>> quests;
};

TEST_F(QuestPanelTest, AQuestFillsOneRowPerStepAndHidesTheRest) {
  struct Case {
    std::size_t steps;
    std::vector<bool> shown;
  };
  // The panel has three rows, so a quest of four steps fills them all and its last step is not
  // shown.
  const Case cases[] = {{3, {true, true, true}},
                        {1, {true, false, false}},
                        {0, {false, false, false}},
                        {4, {true, true, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    // AddQuest hides rows but does not show them again, so each case starts with all rows on.
    // Without this the four-step case would find the rows still hidden by the empty quest before
    // it.
    for (const auto& row : manager->listTasks) row->object().SetActive(true);
    QuestMain& quest = Quest("Квест " + std::to_string(c.steps), c.steps);
    manager->AddQuest(&quest);
    EXPECT_EQ(manager->Name->text, quest.GetName());
    EXPECT_EQ(manager->currentQuest.get(), &quest);
    EXPECT_EQ(Shown(), c.shown);
    for (std::size_t i = 0; i < c.steps && i < 3; ++i) {
      EXPECT_EQ(manager->listTasks[i]->sprite(), &open);
      EXPECT_EQ(manager->listImg[i]->sprite(), &pictures[i]);
      EXPECT_EQ(manager->listDescription[i]->text, "Шаг " + std::to_string(i + 1));
      EXPECT_EQ(manager->listProgress[i]->text, "0/" + std::to_string(i + 2));
    }
  }
}

TEST_F(QuestPanelTest, AStepWithTheRecordsDefaultsReadsDescriptionAndZeroOfOne) {
  QuestMain quest;
  // The resize creates one step that nobody fills in, so the texts below come from the record's
  // defaults, including the step number 1 in "0/1".
  quest.tasks.items.resize(1);
  manager->AddQuest(&quest);
  EXPECT_EQ(manager->Name->text, "Название");
  EXPECT_EQ(manager->listDescription[0]->text, "Описание...");
  EXPECT_EQ(manager->listProgress[0]->text, "0/1");
}

TEST_F(QuestPanelTest, HiddenRowsStayHiddenWhenALongerQuestFollows) {
  QuestMain& three = Quest("Три", 3);
  QuestMain& one = Quest("Один", 1);
  manager->AddQuest(&three);
  manager->AddQuest(&one);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  manager->AddQuest(&three);
  // The one-step quest switched off rows two and three, and showing the longer quest again does
  // not bring them back, although its third description is in the hidden row.
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(manager->listDescription[2]->text, "Шаг 3");
}

TEST_F(QuestPanelTest, AQuestButtonShowsItsQuestAndTheWindowButtonsOpenAndClose) {
  QuestMain& quest = Quest("Первый урожай", 2);
  engine::SceneObject& tab = scene.CreateObject("Quest1");
  tab.AddComponent<engine::Button>();
  tab.AddComponent<QuestButton>().quest = &quest;
  engine::SceneObject& holder = scene.CreateObject("TasksCanvas");
  auto& window = holder.AddComponent<TasksWindow>();
  auto& open_b = scene.CreateObject("OpenB").AddComponent<engine::Button>();
  auto& close_b = scene.CreateObject("CloseB").AddComponent<engine::Button>();
  window.OpenB = &open_b;
  window.CloseB = &close_b;
  // The frame runs after the quest and the two window buttons are assigned and before the first
  // click, so the components can connect to their buttons.
  scene.RunFrame(0.02f);

  tab.GetComponent<engine::Button>()->Click();
  EXPECT_EQ(manager->Name->text, "Первый урожай");

  EventRecorder opened(EventsManager::OpenWindowHandler);
  EventRecorder closed(EventsManager::CloseWindowHandler);
  open_b.Click();
  EXPECT_TRUE(window.Opened());
  close_b.Click();
  EXPECT_FALSE(window.Opened());
  // Comparing whole lists checks both the number of events and their sender: one opening and one
  // closing, each naming this window.
  EXPECT_EQ(opened.Values<0>(), (std::vector<Window*>{&window}));
  EXPECT_EQ(closed.Values<0>(), (std::vector<Window*>{&window}));
}

}  // namespace
}  // namespace farm
