/*
 * Starts an Xvfb server as a child process and learns from it which display number it took. The
 * constructor passes the write end of a pipe through -displayfd, reads the digits up to the
 * newline and turns them into name_; any failure leaves name_ empty, which is what ok() tests, and
 * puts the reason in failure_. The server's output goes to a log named after this process's pid,
 * which is quoted if the server does not start and removed by the destructor.
 */
#include "tests/play/VirtualDisplay.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace farm::play {

namespace {

constexpr const char* kServer = "/usr/bin/Xvfb";
constexpr int kStartMs = 20000;

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) {
  if (!std::filesystem::exists(kServer)) {
    failure_ = std::string(kServer) + " is missing: scripts/install-deps.sh installs xvfb";
    return;
  }
  // The server writes the display number it took to this pipe once it is ready.
  int ready[2];
  if (pipe(ready) != 0) {
    failure_ = "no pipe for the display server";
    return;
  }
  // Only the read end is closed on exec; the server must inherit the write end.
  fcntl(ready[0], F_SETFD, FD_CLOEXEC);
  log_ =
      (std::filesystem::temp_directory_path() / ("farm_xvfb_" + std::to_string(getpid()) + ".log"))
          .string();
  try {
    server_ = std::make_unique<storage::testing::ChildProcess>(
        std::vector<std::string>{kServer, "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                 std::to_string(width) + "x" + std::to_string(height) + "x24",
                                 "-nolisten", "tcp", "-noreset"},
        storage::testing::ChildOptions{.log_path = log_});
  } catch (const std::exception& e) {
    failure_ = e.what();
  }
  // With our copy closed, a server that dies gives end of file below instead of a wait for the
  // full timeout.
  close(ready[1]);
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  while (server_ != nullptr && poll(&wait, 1, kStartMs) > 0) {
    char c = 0;
    if (read(ready[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (!number.empty()) {
    name_ = ":" + number;
  } else if (failure_.empty()) {
    failure_ = "the display server did not start: " + storage::testing::ReadFile(log_);
  }
}

VirtualDisplay::~VirtualDisplay() {
  if (server_ != nullptr && server_->Running()) {
    // SIGTERM lets Xvfb remove its lock and socket; ChildProcess's own destructor would send
    // SIGKILL.
    server_->Signal(SIGTERM);
    server_->Wait();
  }
  server_.reset();
  if (!log_.empty()) std::filesystem::remove(log_);
}

}  // namespace farm::play
