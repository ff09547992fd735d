// The task list over time and across restarts: the refill after a task ends, the due time
// kept in the preferences, the saved "Task" elements and their rebuild, the time request and
// when it is made.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "engine/platform/Log.hpp"
#include "engine/platform/Network.hpp"
#include "engine/time/Culture.hpp"
#include "engine/time/DateTimeText.hpp"
#include "tests/game/tasks/TaskListScene.hpp"

namespace farm {
namespace {

std::string Print(const pugi::xml_node& node) {
  std::ostringstream out;
  node.print(out, "  ", pugi::format_indent | pugi::format_no_declaration);
  return out.str();
}

// Ends task `i` after giving it a count already reached and no prize.
void EndTask(TaskListScene& s, std::size_t i) {
  CollectPlants& task = s.Task(i);
  task.Count = 0;
  task.set_Prize(nullptr);
  task.OnEnd();
}

TEST(TaskList, AnEndedTaskIsFollowedByAFreshOneAfterTheDelayUpToMaxTasks) {
  TaskListScene s;
  s.AddUsualCatalogue();
  s.Start(3, 10);
  s.RunSeconds(0.75f);
  EXPECT_FALSE(s.prefs->HasKey(QuestManager::kNextTaskKey));

  const engine::DateTime ended = s.scene.Now();
  EndTask(s, 0);
  EndTask(s, 0);
  ASSERT_EQ(s.manager->tasks.size(), 1u);
  // One due time for the first free place, kept for a restart.
  const engine::DateTime due = ended + engine::TimeSpan::FromSeconds(10);
  EXPECT_EQ(s.manager->toNextQuest, due);
  EXPECT_EQ(s.prefs->GetString(QuestManager::kNextTaskKey),
            engine::Culture::Current().FormatGeneral(due));

  s.RunSeconds(9.5f);
  EXPECT_EQ(s.manager->tasks.size(), 1u);
  s.RunSeconds(1);
  EXPECT_EQ(s.manager->tasks.size(), 2u);
  s.RunSeconds(10);
  EXPECT_EQ(s.manager->tasks.size(), 3u);
  // Full again: nothing is due, and no more tasks come.
  EXPECT_EQ(s.manager->toNextQuest, engine::DateTime::MinValue());
  s.RunSeconds(30);
  EXPECT_EQ(s.manager->tasks.size(), 3u);
  EXPECT_EQ(s.RowCount(), 3u);
}

TEST(TaskList, ARestartBeforeTheDueTimeWaitsForItAndTheSavedTasksComeBack) {
  engine::TempDirectory prefs;
  std::string saved;
  std::string prizes;
  engine::DateTime restart_at;
  {
    TaskListScene s(prefs.Path());
    s.AddUsualCatalogue();
    s.Start(3, 30);
    s.RunSeconds(0.75f);
    s.Task(1).SetData("Carrot", 4, 2);
    s.Task(2).set_Prize(nullptr);
    ASSERT_NE(s.Task(1).Prize(), nullptr);
    prizes = s.Task(1).Prize()->name() + ",";
    EndTask(s, 0);
    pugi::xml_document doc;
    s.manager->GetElement(doc.append_child("DATA"));
    saved = Print(doc);
    restart_at = s.scene.Now() + engine::TimeSpan::FromSeconds(5);
  }
  TaskListScene s(prefs.Path());
  s.clock.Set(restart_at);
  s.AddUsualCatalogue();
  s.Start(3, 30);
  // Nothing fresh while the next task is not due: the rebuild brings the two saved ones.
  EXPECT_TRUE(s.manager->tasks.empty());
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(saved.c_str()));
  for (pugi::xml_node task : doc.child("DATA").children("Task")) s.manager->Load(task);
  ASSERT_EQ(s.manager->tasks.size(), 2u);
  s.RunSeconds(0.75f);
  EXPECT_EQ(s.Task(0).CollectPlant->object().name(), "Carrot");
  EXPECT_EQ(s.Task(0).Count, 4);
  EXPECT_EQ(s.Task(0).Collected, 2);
  EXPECT_EQ(s.Task(0).ProgressT()->text, "2/4");
  EXPECT_TRUE(s.Task(0).Loaded());
  // Each comes back with the prize its row showed, or with none.
  EXPECT_EQ((s.Task(0).Prize() ? s.Task(0).Prize()->name() : "") + "," +
                (s.Task(1).Prize() ? s.Task(1).Prize()->name() : ""),
            prizes);
  EXPECT_EQ(s.Task(1).PrizeIcon()->object().activeSelf(), false);
  // The third place fills at the due time kept from before the restart.
  // (The stored time keeps whole seconds.)
  s.RunSeconds(23);
  EXPECT_EQ(s.manager->tasks.size(), 2u);
  s.RunSeconds(1.5f);
  EXPECT_EQ(s.manager->tasks.size(), 3u);
}

TEST(TaskList, AStoredDueTimeFarAheadWaitsNoLongerThanOneDelay) {
  engine::TempDirectory prefs;
  TaskListScene s(prefs.Path());
  s.clock.Set(engine::DateTime(2030, 6, 1, 12, 0, 0, 0, engine::DateTimeKind::Local));
  s.prefs->SetString(QuestManager::kNextTaskKey, "01.06.2031 12:00:00");
  s.AddUsualCatalogue();
  s.Start(3, 10);
  EXPECT_TRUE(s.manager->tasks.empty());
  s.RunSeconds(9.5f);
  EXPECT_TRUE(s.manager->tasks.empty());
  s.RunSeconds(1);
  EXPECT_EQ(s.manager->tasks.size(), 1u);
}

// Saved tasks take the places of fresh, untouched ones; once none is left to give way, a saved
// task beyond MaxTasks is skipped with a log line, so restarts never pile tasks up.
TEST(TaskList, SavedTasksTakeThePlaceOfUntouchedFreshOnesAndNoneGoesBeyondMaxTasks) {
  TaskListScene s;
  s.AddUsualCatalogue();
  s.Start(3);
  s.RunSeconds(0.75f);
  s.Task(0).Collected = 1;  // the player worked on this one
  CollectPlants* worked = &s.Task(0);
  pugi::xml_document doc;
  pugi::xml_node data = doc.append_child("DATA");
  for (int i = 0; i < 3; ++i) {
    pugi::xml_node t = data.append_child("Task");
    t.append_attribute("PlantName") = "Sunflower";
    t.append_attribute("Count") = 3;
    t.append_attribute("Collected") = i;
    t.append_attribute("Name") = "CollectPlant";
  }
  EXPECT_TRUE(s.manager->RoomForSavedTask());
  engine::LogCapture log;
  for (pugi::xml_node t : data.children("Task")) s.manager->Load(t);
  EXPECT_FALSE(s.manager->RoomForSavedTask());
  s.RunSeconds(0.75f);
  ASSERT_EQ(s.manager->tasks.size(), 3u);
  EXPECT_EQ(&s.Task(0), worked);
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_TRUE(s.Task(i).Loaded());
    EXPECT_EQ(s.Task(i).Collected, static_cast<std::int32_t>(i) - 1) << "saved order kept";
    // An element saved before tasks kept their prize: the restored task draws one again.
    EXPECT_EQ(s.Task(i).NameT()->text, "Собрать 3 штук Подсолнух");
  }
  EXPECT_EQ(s.RowCount(), 3u);
  EXPECT_THAT(log.Lines(),
              ::testing::Contains("Tasks: the list holds its 3 tasks, a saved task for Sunflower "
                                  "is skipped"));
}

TEST(TaskList, LoadSkipsOtherKindsAndUnknownPlants) {
  TaskListScene s;
  s.AddUsualCatalogue();
  s.Start(1);  // its one fresh task gives way to the saved one
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<DATA>
    <Task PlantName="Carrot" Count="2" Collected="0" Name="BuildSomething" />
    <Task PlantName="Melon" Count="2" Collected="0" Name="CollectPlant" />
    <Item>EggItem</Item>
    <Task PlantName="Carrot" Count="2" Collected="1" Name="CollectPlant" />
  </DATA>)"));
  for (pugi::xml_node element : doc.child("DATA").children()) s.manager->Load(element);
  ASSERT_EQ(s.manager->tasks.size(), 1u);
  EXPECT_EQ(s.Task(0).Collected, 1);
}

// A saved prize this game has is kept, "" is a task without one; a prize it lacks, or none
// saved at all, is drawn again.
TEST(TaskList, ARestoredTaskKeepsTheSavedPrizeItKnows) {
  const struct {
    const char* attribute;  // null: none written
    bool kept;              // false: drawn as a fresh task's is
    const char* prize;
  } cases[] = {{" Prize=\"EggItem\"", true, "EggItem"},
               {" Prize=\"\"", true, ""},
               {" Prize=\"GoldenEggItem\"", false, ""},
               {nullptr, false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attribute ? c.attribute : "no prize attribute");
    TaskListScene s;
    s.AddUsualCatalogue();
    s.Start(1);
    pugi::xml_document doc;
    const std::string text = std::string(
                                 "<Task PlantName=\"Carrot\" Count=\"2\" Collected=\"1\" "
                                 "Name=\"CollectPlant\"") +
                             (c.attribute ? c.attribute : "") + " />";
    ASSERT_TRUE(doc.load_string(text.c_str()));
    s.manager->Load(doc.first_child());
    s.RunSeconds(0.75f);
    ASSERT_EQ(s.manager->tasks.size(), 1u);
    const Item* prize = s.Task(0).Prize();
    if (c.kept) {
      EXPECT_EQ(prize ? prize->name() : "", c.prize);
    }
    pugi::xml_document again;
    s.manager->GetElement(again.append_child("DATA"));
    EXPECT_EQ(std::string(again.child("DATA").child("Task").attribute("Prize").value()),
              prize ? prize->name() : "");
  }
}

TEST(TaskList, EachTaskWritesItsElementInListOrderAndLogsIt) {
  TaskListScene s;
  s.AddUsualCatalogue();
  s.Start(2);
  s.RunSeconds(0.75f);
  s.Task(0).SetData("Carrot", 5, 2);
  s.Task(1).SetData("Sunflower", 0, 0);
  // The prize the row shows is written with the task, "" for a task without one.
  s.Task(0).set_Prize(nullptr);
  ASSERT_NE(s.Task(1).Prize(), nullptr);
  const std::string prize = s.Task(1).Prize()->name();
  engine::LogCapture log;
  pugi::xml_document doc;
  pugi::xml_node data = doc.append_child("DATA");
  data.append_child("PlayerStats");
  s.manager->GetElement(data);
  const std::string carrot =
      "<Task PlantName=\"Carrot\" Count=\"5\" Collected=\"2\" Name=\"CollectPlant\" Prize=\"\" />";
  const std::string sunflower =
      "<Task PlantName=\"Sunflower\" Count=\"0\" Collected=\"0\" Name=\"CollectPlant\" "
      "Prize=\"" +
      prize + "\" />";
  EXPECT_EQ(Print(doc),
            "<DATA>\n  <PlayerStats />\n  " + carrot + "\n  " + sunflower + "\n</DATA>\n");
  EXPECT_THAT(log.Lines(), ::testing::ElementsAre(carrot, sunflower));
}

// The storage service's time request on a port of this machine.
class TimeService {
 public:
  explicit TimeService(std::string answer) {
    server_.Post("/api/tools/time", [this, answer](const httplib::Request& request,
                                                   httplib::Response& response) {
      ++requests_;
      const bool empty_form = request.body.empty();
      response.set_content(empty_form ? answer : "not empty", "text/plain; charset=utf-8");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TimeService() {
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int requests() const { return requests_; }

 private:
  std::atomic<int> requests_{0};
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST(TaskList, GetTimeTakesTheServicesDateAndFallsBackToTheGamesClock) {
  const engine::DateTime told(2031, 3, 4, 5, 6, 7, 0, engine::DateTimeKind::Local);
  TimeService service(engine::FormatRoundTrip(told));
  TimeService nonsense("не дата");
  struct Case {
    const char* name;
    std::string url;
    bool fromService;
  };
  const Case cases[] = {
      {"no address", "", false},
      {"a service that answers", service.Url(), true},
      {"an answer that is no date", nonsense.Url(), false},
      {"nothing listening", "http://127.0.0.1:1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskListScene s;
    s.address->baseUrl = c.url;
    s.Start(0);
    const engine::DateTime now = s.manager->GetTime();
    if (c.fromService) {
      EXPECT_EQ(now.Ticks(), told.Ticks());
    } else {
      EXPECT_EQ(now, s.scene.Now());
    }
  }
}

// The start asks the service only to compare a stored due time, and nothing is asked while
// the network is unreachable (the request could only wait for its time-out).
TEST(TaskList, TheTimeServiceIsAskedForAStoredDueTimeAndNeverWithoutANetwork) {
  const engine::DateTime told(2031, 3, 4, 5, 6, 7, 0, engine::DateTimeKind::Local);
  struct Case {
    const char* name;
    bool due_stored;
    bool network;
    int requests_at_start;
  };
  const Case cases[] = {
      {"nothing stored", false, true, 0},
      {"a due time stored", true, true, 1},
      {"a due time stored, no network", true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimeService service(engine::FormatRoundTrip(told));
    TaskListScene s;
    s.address->baseUrl = service.Url();
    if (c.due_stored) {
      s.prefs->SetString(QuestManager::kNextTaskKey,
                         engine::Culture::Current().FormatGeneral(
                             s.scene.Now() + engine::TimeSpan::FromSeconds(30)));
    }
    engine::Network::SetOverride(c.network);
    s.AddUsualCatalogue();
    s.Start();
    EXPECT_EQ(service.requests(), c.requests_at_start);
    // Asked during play, the answer without a network is the game's clock.
    const engine::DateTime now = s.manager->GetTime();
    EXPECT_EQ(service.requests(), c.requests_at_start + (c.network ? 1 : 0));
    if (!c.network) {
      EXPECT_EQ(now, s.scene.Now());
    }
    engine::Network::SetOverride(std::nullopt);
  }
}

TEST(TaskList, TheDueTimeFollowsTheServicesClock) {
  // The service is a day ahead of the game's clock: the next task is due a day later here too.
  TaskListScene s;
  s.clock.Set(engine::DateTime(2030, 1, 1, 12, 0, 0, 0, engine::DateTimeKind::Local));
  const engine::DateTime ahead = s.scene.Now() + engine::TimeSpan::FromSeconds(86400);
  TimeService service(engine::FormatRoundTrip(ahead));
  s.address->baseUrl = service.Url();
  s.AddUsualCatalogue();
  s.Start(3, 10);
  s.RunSeconds(0.75f);
  EndTask(s, 0);
  EXPECT_EQ(s.manager->toNextQuest.Ticks(), (ahead + engine::TimeSpan::FromSeconds(10)).Ticks());
  // The game's clock plus the service's lead reaches the due time after the delay.
  s.address->baseUrl.clear();
  s.RunSeconds(11);
  EXPECT_EQ(s.manager->tasks.size(), 3u);
}

}  // namespace
}  // namespace farm
