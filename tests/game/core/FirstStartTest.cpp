// A first start: the game-loaded event comes one second after the first frame, once.
#include <gtest/gtest.h>

#include "game/core/FirstStart.hpp"
#include "tests/game/support/EventRecorder.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"

namespace farm {
namespace {

class FirstStartTest : public FarmSceneFixture {};

TEST_F(FirstStartTest, AnnouncesTheLoadedGameOneSecondAfterTheFirstFrame) {
  EventRecorder loaded(EventsManager::GameLoadedHandler);
  scene.CreateObject("Managers").AddComponent<FirstStart>();
  RunFrames(20);  // the first frame and 0.95 s after it
  EXPECT_TRUE(loaded.empty());
  RunFrames(1);
  EXPECT_EQ(loaded.count(), 1u);
  RunFrames(100);
  EXPECT_EQ(loaded.count(), 1u);
}

}  // namespace
}  // namespace farm
