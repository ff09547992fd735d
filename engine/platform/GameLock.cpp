// The desktop's game lock: an exclusive flock on a file in the data folder, taken without
// waiting. The kernel drops it when the process ends, crash included, so it is never stale.
#ifndef __EMSCRIPTEN__
#include "engine/platform/GameLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/platform/Log.hpp"

namespace engine {

GameLock::GameLock(const std::filesystem::path& data_dir) {
  std::error_code ec;
  if (!std::filesystem::exists(data_dir, ec)) {
    std::filesystem::create_directories(data_dir, ec);
    std::filesystem::permissions(data_dir, std::filesystem::perms::owner_all, ec);
  }
  const std::filesystem::path file = data_dir / kFileName;
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    // Nowhere to keep a lock: the game runs as it did before there was one.
    Log::Line("Game lock: can't open " + file.string() + ": " + std::strerror(errno));
    state_ = State::Held;
    return;
  }
  int locked = -1;
  do {
    locked = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) {
    state_ = State::Held;
  } else if (errno == EWOULDBLOCK) {
    state_ = State::HeldElsewhere;
  } else {
    Log::Line("Game lock: can't lock " + file.string() + ": " + std::strerror(errno));
    state_ = State::Held;
  }
}

GameLock::~GameLock() {
  if (fd_ >= 0) ::close(fd_);
}

GameLock::State GameLock::state() const {
  return state_;
}

std::string GameLock::HeldElsewhereText() {
  return "Игра уже открыта в другом окне";
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
