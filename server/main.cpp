// farm-storage: the storage service the game saves to, as a program of its own.
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "server/DataDirectory.hpp"
#include "server/StorageServer.hpp"

namespace {

constexpr const char* kUsage =
    "usage: farm-storage [options]\n"
    "  --listen HOST:PORT  address to serve on (default 127.0.0.1:3005; port 0: any free port)\n"
    "  --db URL            sqlite:PATH or postgresql://user@host:port/dbname\n"
    "                      (default sqlite:$XDG_DATA_HOME/farm/storage.sqlite,\n"
    "                      with ~/.local/share when XDG_DATA_HOME is unset)\n"
    "                      Leave the password out of the URL: any user can read the\n"
    "                      command line in the process list. libpq takes it from\n"
    "                      ~/.pgpass (or the file PGPASSFILE names; owner-only, 0600)\n"
    "                      or from the PGPASSWORD environment variable.\n"
    "  --max-body BYTES    largest request body accepted (default 8388608)\n"
    "  --threads N         worker threads = connections served at once, each with a\n"
    "                      database connection of its own (default 32)\n"
    "  --help              this text\n"
    "Stops on SIGINT or SIGTERM after finishing the requests in flight.\n";

struct Arguments {
  storage::ServerOptions options;
  std::string database;
};

[[noreturn]] void Refuse(const std::string& message) {
  std::fprintf(stderr, "farm-storage: %s\n%s", message.c_str(), kUsage);
  std::exit(2);
}

std::size_t ReadCount(const std::string& option, const std::string& text) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 || value == 0) {
    Refuse(option + " needs a positive whole number, not \"" + text + "\"");
  }
  return static_cast<std::size_t>(value);
}

void ReadListen(const std::string& text, storage::ServerOptions& options) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) Refuse("--listen needs HOST:PORT");
  std::string host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  const std::string port = text.substr(colon + 1);
  char* end = nullptr;
  const long value = std::strtol(port.c_str(), &end, 10);
  if (port.empty() || *end != '\0' || value < 0 || value > 65535) {
    Refuse("--listen has a bad port \"" + port + "\"");
  }
  options.host = host;
  options.port = static_cast<int>(value);
}

Arguments ReadArguments(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    if (i + 1 >= argc) Refuse("unknown option or missing value: " + option);
    const std::string value = argv[++i];
    if (option == "--listen") {
      ReadListen(value, arguments.options);
    } else if (option == "--db") {
      arguments.database = value;
    } else if (option == "--max-body") {
      arguments.options.max_body = ReadCount(option, value);
    } else if (option == "--threads") {
      arguments.options.threads = ReadCount(option, value);
    } else {
      Refuse("unknown option: " + option);
    }
  }
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments = ReadArguments(argc, argv);

  // The signals are taken by sigwait below, never by a handler: blocked here, before any
  // thread starts, so that every worker inherits the mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  try {
    if (arguments.database.empty()) {
      arguments.database = "sqlite:" + storage::DefaultDatabasePath();
    }
    storage::StorageServer server(storage::OpenBackend(arguments.database), arguments.options);
    const int port = server.Start();
    std::fprintf(stderr, "farm-storage: serving on %s:%d, database %s\n",
                 arguments.options.host.c_str(), port, server.BackendDescription().c_str());
    std::fflush(stderr);

    int received = 0;
    sigwait(&stop_signals, &received);
    std::fprintf(stderr, "farm-storage: %s, finishing the requests in flight\n",
                 strsignal(received));
    server.Stop();
    std::fprintf(stderr, "farm-storage: stopped\n");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "farm-storage: %s\n", error.what());
    return 1;
  }
  return 0;
}
