// Test helper: a program run as a child of the test, killed with the test if it dies first.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace storage::testing {

struct ChildOptions {
  // The child's standard output and error go to this file (appended).
  std::string log_path;
  // Run as this user and group (the test runs as root); nothing to keep the test's own.
  std::optional<uid_t> uid;
  std::optional<gid_t> gid;
  // Sent to the child when the test process ends first.
  int death_signal = 9;
};

class ChildProcess {
 public:
  // Starts `argv[0]` with the arguments that follow; throws std::runtime_error on failure.
  ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options);
  // Kills the child (SIGKILL) if it is still running.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  void Signal(int signal) const;
  // Waits for the child to end; returns its exit status as waitpid reports it.
  int Wait();
  // True while the child has not ended.
  bool Running();

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

// The whole content of a text file (empty when it can't be read).
std::string ReadFile(const std::string& path);

}  // namespace storage::testing
