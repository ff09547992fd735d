// Test helper: the farm-storage program run as a child process on a free loopback port.
#include "tests/server/StorageProgram.hpp"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace storage::testing {

StorageProgram::StorageProgram(const std::string& database_url, const std::string& log_path,
                               const StorageProgramOptions& how) {
  // A restart appends to the same log: only what this run wrote counts.
  const std::size_t start = ReadFile(log_path).size();
  ChildOptions options;
  options.log_path = log_path;
  std::vector<std::string> argv = how.launcher;
  for (const std::string& word : {how.program, std::string("--listen"), std::string("127.0.0.1:0"),
                                  std::string("--db"), database_url}) {
    argv.push_back(word);
  }
  argv.insert(argv.end(), how.options.begin(), how.options.end());
  process_ = std::make_unique<ChildProcess>(argv, options);
  const std::string marker = "serving on 127.0.0.1:";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    const std::string log = ReadFile(log_path).substr(start);
    const std::size_t found = log.find(marker);
    if (found != std::string::npos && log.find(',', found) != std::string::npos) {
      port_ = std::stoi(log.substr(found + marker.size()));
      return;
    }
    if (!process_->Running() || std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("farm-storage did not start:\n" + log);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace storage::testing
