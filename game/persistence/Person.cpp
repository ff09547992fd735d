/*
 * Runs the storage requests in sequence, using the token from the first in all the others. Without
 * a token it stops with exit code 1; after that, a failed step is only printed and the walk goes
 * on to return 0.
 */
#include "game/persistence/Person.hpp"

#include <istream>
#include <ostream>

#include "engine/platform/HttpClient.hpp"
#include "game/persistence/StorageTransport.hpp"

namespace farm {

namespace {

constexpr const char* kProbeKey = "Probe";

std::string Answer(const engine::HttpResult& result) {
  // Status 0 means no HTTP reply came, so there is no body to show and the error text stands in.
  return result.Status() != 0 ? result.Body() : "no answer: " + result.Error();
}

void WaitForALine(std::istream& in) {
  std::string line;
  std::getline(in, line);
}

}  // namespace

int Person::Main(const std::vector<std::string>&, const std::string& base, std::istream& in,
                 std::ostream& out) {
  const std::string api = base + "/api/user_storage/";
  const auto client = [] { return engine::HttpClient(StorageTransport::kDeadline); };
  const engine::HttpResult user = client().PostForm(api + "new_user", {});
  const std::string token = user.Ok() ? user.Body() : "";
  out << "new_user: "
      << (token.empty() ? Answer(user)
                        : "a token of " + std::to_string(token.size()) + " characters (not shown)")
      << "\n";
  // Waits before the token check, so the printed failure can be read before the program ends.
  WaitForALine(in);
  if (token.empty()) return 1;
  // Order matters: the key is made before data is written under it, and removed last.
  const struct {
    const char* path;
    engine::HttpClient::Form form;
  } steps[] = {
      {"new_key", {{"token", token}, {"key", kProbeKey}}},
      {"write_data", {{"token", token}, {"key", kProbeKey}, {"data", "test"}}},
      {"get_data", {{"token", token}, {"key", kProbeKey}}},
      {"remove_key", {{"token", token}, {"key", kProbeKey}}},
  };
  for (const auto& step : steps) {
    out << step.path << ": " << Answer(client().PostForm(api + step.path, step.form)) << "\n";
    WaitForALine(in);
  }
  return 0;
}

}  // namespace farm
