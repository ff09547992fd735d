// Test helper: the farm-storage program run as a child process on a free loopback port.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/server/ChildProcess.hpp"

namespace storage::testing {

// Where the build puts the program.
inline const std::string kStorageProgram = FARM_BINARY_DIR "/server/farm-storage";

struct StorageProgramOptions {
  std::string program = kStorageProgram;
  // Runs the program (a command such as prlimit that runs the rest of its command line).
  std::vector<std::string> launcher;
  // Options after the database and listen address.
  std::vector<std::string> options = {"--threads", "4"};
};

class StorageProgram {
 public:
  // Starts the program on `database_url`, its output going to `log_path`, and waits until
  // it serves (throws std::runtime_error, with its log, if it doesn't within 30 s).
  StorageProgram(const std::string& database_url, const std::string& log_path,
                 const StorageProgramOptions& how = {});

  int Port() const { return port_; }
  ChildProcess& Process() { return *process_; }

 private:
  std::unique_ptr<ChildProcess> process_;
  int port_ = 0;
};

}  // namespace storage::testing
