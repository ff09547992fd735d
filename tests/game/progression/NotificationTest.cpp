// Notifications: each message goes to the next slot in turn, in its colour, and that slot
// hides about six seconds after its activation.
#include <gtest/gtest.h>

#include "game/progression/Notification.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"
#include "tests/game/support/NotificationSlots.hpp"

namespace farm {
namespace {

class NotificationTest : public FarmSceneFixture {
 protected:
  // Game time in frames of kFrame (50 ms).
  void Seconds(float seconds) { RunFrames(static_cast<int>(seconds / kFrame + 0.5f)); }
};

TEST_F(NotificationTest, MessagesGoToTheSlotsInTurnFromTheFirst) {
  NotificationSlots slots(scene, 3);
  RunFrames(1);
  const engine::Color yellow{1, 235.0f / 255, 4.0f / 255, 1};
  Notification::AddNotification("Новый 2 уровень!", engine::Color::Green());
  EXPECT_EQ(Notification::num, 0);
  Notification::AddNotification("Недостаточно топлива", engine::Color::Red());
  Notification::AddNotification("Скоро...", yellow);
  EXPECT_EQ(slots.Text(0).text, "Новый 2 уровень!");
  EXPECT_EQ(slots.Text(0).color, engine::Color::Green());
  EXPECT_EQ(slots.Text(1).text, "Недостаточно топлива");
  EXPECT_EQ(slots.Text(1).color, engine::Color::Red());
  EXPECT_EQ(slots.Text(2).text, "Скоро...");
  EXPECT_EQ(slots.Text(2).color, yellow);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(slots.Shown(i)) << i;

  // The fourth goes back to the first slot.
  Notification::AddNotification("Нет посаженных растений", engine::Color::Red());
  EXPECT_EQ(Notification::num, 0);
  EXPECT_EQ(slots.Text(0).text, "Нет посаженных растений");
  EXPECT_EQ(slots.Text(1).text, "Недостаточно топлива");
}

TEST_F(NotificationTest, ASlotHidesAboutSixSecondsAfterItsActivation) {
  NotificationSlots slots(scene, 3);
  RunFrames(1);
  Notification::AddNotification("Первое", engine::Color::Green());
  Seconds(2);
  Notification::AddNotification("Второе", engine::Color::Green());
  Seconds(3.9f);
  EXPECT_TRUE(slots.Shown(0));
  Seconds(0.2f);
  EXPECT_FALSE(slots.Shown(0)) << "six seconds after the first";
  EXPECT_TRUE(slots.Shown(1));
  Seconds(2);
  EXPECT_FALSE(slots.Shown(1)) << "six seconds after the second";
  EXPECT_FALSE(slots.Shown(2)) << "never used";
}

TEST_F(NotificationTest, ASecondActivationOfTheSameSlotCountsSixSecondsAfresh) {
  NotificationSlots slots(scene, 1);
  RunFrames(1);
  Notification::AddNotification("Первое", engine::Color::Green());
  Seconds(3);
  Notification::AddNotification("Второе", engine::Color::Green());
  EXPECT_EQ(slots.Text(0).text, "Второе");
  // The first count would have ended at six seconds; the second notice keeps its own six.
  Seconds(5.9f);
  EXPECT_TRUE(slots.Shown(0));
  Seconds(0.2f);
  EXPECT_FALSE(slots.Shown(0));

  // A hidden slot shows again for the next notice.
  Notification::AddNotification("Третье", engine::Color::Green());
  EXPECT_TRUE(slots.Shown(0));
}

TEST_F(NotificationTest, WithoutSlotsNothingShowsAndNothingBreaks) {
  RunFrames(1);
  Notification::AddNotification("Новый 2 уровень!", engine::Color::Green());
  EXPECT_EQ(Notification::num, -1);
  // Slots that come with a later scene part are taken up then.
  NotificationSlots slots(scene, 2);
  Notification::AddNotification("Новый 3 уровень!", engine::Color::Green());
  EXPECT_EQ(slots.Text(0).text, "Новый 3 уровень!");
}

}  // namespace
}  // namespace farm
