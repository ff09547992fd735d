// The browser's game lock: a Web Lock of the page's origin (the origin whose local storage
// keeps the player's token), asked for without waiting and held until the page goes. A browser
// without Web Locks (an insecure origin) gets no lock and plays as before.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/platform/GameLock.hpp"

namespace {

// 0 pending, 1 held, 2 held by another tab. The promise handed back to the lock request never
// settles, so the lock lasts as long as the page.
EM_JS(void, FarmRequestGameLock, (), {
  Module.farmGameLock = 0;
  if (!navigator.locks || !navigator.locks.request) {
    Module.farmGameLock = 1;
    return;
  }
  navigator.locks
      .request(
          "farm-game", {ifAvailable : true},
          function(lock) {
            if (!lock) {
              Module.farmGameLock = 2;
              return;
            }
            Module.farmGameLock = 1;
            return new Promise(function(){});
          })
      .catch(function() { Module.farmGameLock = 1; });
});

EM_JS(int, FarmGameLockState, (), { return Module.farmGameLock | 0; });

}  // namespace

namespace engine {

GameLock::GameLock(const std::filesystem::path&) {
  // The desktop's file and answer are not used here: the browser keeps the state.
  fd_ = -1;
  state_ = State::Pending;
  FarmRequestGameLock();
}

GameLock::~GameLock() = default;

GameLock::State GameLock::state() const {
  switch (FarmGameLockState()) {
    case 1:
      return State::Held;
    case 2:
      return State::HeldElsewhere;
    default:
      return State::Pending;
  }
}

std::string GameLock::HeldElsewhereText() {
  return "Игра уже открыта в другой вкладке";
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
