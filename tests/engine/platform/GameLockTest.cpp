// The desktop's game lock: one holder per data folder, released when its holder goes, even
// when that holder is a process killed without a chance to let go.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "engine/platform/GameLock.hpp"
#include "tests/engine/platform/TempDirectory.hpp"

namespace engine {
namespace {

TEST(GameLock, OneHolderPerDataFolderUntilItGoes) {
  TempDirectory dir;
  TempDirectory elsewhere;
  auto first = std::make_unique<GameLock>(dir.Path());
  EXPECT_EQ(first->state(), GameLock::State::Held);
  EXPECT_EQ(GameLock(dir.Path()).state(), GameLock::State::HeldElsewhere);
  EXPECT_EQ(GameLock(elsewhere.Path()).state(), GameLock::State::Held) << "another player";
  struct stat info {};
  ASSERT_EQ(stat((dir.Path() / GameLock::kFileName).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  first.reset();
  EXPECT_EQ(GameLock(dir.Path()).state(), GameLock::State::Held);
}

TEST(GameLock, AFolderThatIsNotThereYetIsMadeForTheLock) {
  TempDirectory dir;
  const std::filesystem::path data = dir.Path() / "new" / "farm";
  GameLock lock(data);
  EXPECT_EQ(lock.state(), GameLock::State::Held);
  EXPECT_TRUE(std::filesystem::exists(data / GameLock::kFileName));
}

TEST(GameLock, AKilledHolderLeavesNothingHeld) {
  TempDirectory dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    GameLock held(dir.Path());
    const char state = held.state() == GameLock::State::Held ? 'h' : 'x';
    (void)!write(ready[1], &state, 1);
    while (true) pause();
  }
  close(ready[1]);
  char state = 0;
  ASSERT_EQ(read(ready[0], &state, 1), 1);
  close(ready[0]);
  EXPECT_EQ(state, 'h');
  EXPECT_EQ(GameLock(dir.Path()).state(), GameLock::State::HeldElsewhere);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(GameLock(dir.Path()).state(), GameLock::State::Held);
}

}  // namespace
}  // namespace engine
