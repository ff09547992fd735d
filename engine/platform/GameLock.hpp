// One game per player on a device: a lock that only one running game holds at a time. The
// desktop build locks a file in the player's data folder with an OS lock, which the system
// releases when the process ends however it ends; the browser build asks for a Web Lock of the
// page's origin, which the browser releases when the page goes. A game that finds the lock
// held elsewhere neither loads nor saves, so two games never overwrite each other's farm.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class GameLock {
 public:
  enum class State {
    Pending,        // asked for, no answer yet (the browser answers a moment later)
    Held,           // this game holds it
    HeldElsewhere,  // another game on this device holds it
  };

  static constexpr const char* kFileName = "game.lock";

  // Asks for the lock of the player whose data lives in `data_dir` (created if missing). The
  // desktop answers at once; the browser ignores the folder (the lock is the page origin's).
  explicit GameLock(const std::filesystem::path& data_dir);
  ~GameLock();
  GameLock(const GameLock&) = delete;
  GameLock& operator=(const GameLock&) = delete;

  State state() const;
  // What the player reads when another game holds the lock.
  static std::string HeldElsewhereText();

 private:
  int fd_ = -1;
  State state_ = State::Pending;
};

}  // namespace engine
