// farm-storage: the storage service the game saves to, as a program of its own.
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "server/DataDirectory.hpp"
#include "server/StorageServer.hpp"

namespace {

// The command line is turned into server options, the process is prepared (signals, file limit),
// and the server then runs on threads of its own while the main thread sleeps until a stop signal.
// Arguments are checked in full before anything is opened, and a bad one ends the program with
// status 2, while a later failure ends it with 1. The defaults quoted in this text repeat the
// initial values in ServerOptions, such as 8388608 for 8 * 1024 * 1024, so a change to one needs
// the other.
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
    "  --threads N         requests served at once, each on a worker with a database\n"
    "                      connection of its own (default 32); open connections are\n"
    "                      not tied to workers, and a save waiting for its group\n"
    "                      commit holds none\n"
    "  --request-timeout SECONDS  time a client has to send one whole request,\n"
    "                      head and body (default 10)\n"
    "  --idle-timeout SECONDS  time a kept-alive connection may wait for its next\n"
    "                      request (default 5)\n"
    "  --max-connections N connections open at once; more are closed as they come\n"
    "                      (default 10000); the last tenth go only to client\n"
    "                      addresses that hold none\n"
    "  --max-connections-per-address N  connections one client address may hold\n"
    "                      (default 256; 0: no bound but the total); the trusted\n"
    "                      proxy is held to the total alone\n"
    "  --max-unsent-bytes BYTES  bytes of answers waiting for slow clients to read\n"
    "                      them (default 268435456); an answer beyond is a 503\n"
    "  --max-unsent-bytes-per-connection BYTES  the same for one connection\n"
    "                      (default the largest body and 64 KiB)\n"
    "  --max-keys N        keys one token may keep (default 1000)\n"
    "  --max-bytes BYTES   bytes of keys and values one token may keep\n"
    "                      (default 33554432)\n"
    "  --new-users-per-minute N  new tokens one client address may take per minute\n"
    "                      (default 60; 0: no limit)\n"
    "  --trusted-proxy ADDRESS  a reverse proxy in front of the service: for its\n"
    "                      requests the client address is the last X-Forwarded-For entry\n"
    "  --web DIR           also serve DIR's files over GET and HEAD (the game's browser\n"
    "                      build, make web: build/web), on the same origin as the storage\n"
    "                      API: their .br or .gz copies when the client takes them, with\n"
    "                      ETags, names with a content hash kept by browsers for a year\n"
    "  --help              this text\n"
    "Stops on SIGINT or SIGTERM after finishing the requests in flight.\n";

// The database URL stands apart because the server takes an opened backend, not a URL. Empty means
// that the default path is to be used.
struct Arguments {
  storage::ServerOptions options;
  std::string database;
};

// Never returns, so the readers below can use a value after their check without a branch for the
// bad case.
[[noreturn]] void Refuse(const std::string& message) {
  std::fprintf(stderr, "farm-storage: %s\n%s", message.c_str(), kUsage);
  std::exit(2);
}

// Takes the whole text as one decimal number or refuses it. Zero passes only where the caller says
// it has a meaning.
std::size_t ReadCount(const std::string& option, const std::string& text, bool zero = false) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  // The minus sign is checked by hand because strtoull accepts it and wraps the value, making -1
  // the largest number there is. The end pointer catches trailing text, as in "12k", and errno a
  // number too large for the type.
  if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 || (value == 0 && !zero)) {
    Refuse(option + " needs a " + (zero ? "" : "positive ") + "whole number, not \"" + text + "\"");
  }
  return static_cast<std::size_t>(value);
}

std::chrono::milliseconds ReadSeconds(const std::string& option, const std::string& text) {
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  // Written as !(value > 0) so that NaN, for which every comparison is false, is refused along
  // with zero and negatives. The upper bound of one day also stops infinity and keeps the
  // conversion below within range.
  if (text.empty() || *end != '\0' || errno != 0 || !(value > 0) || value > 86400) {
    Refuse(option + " needs a number of seconds, not \"" + text + "\"");
  }
  // Adding a half rounds to the nearest millisecond, as the cast alone would cut the fraction off:
  // 1.2346 seconds becomes 1235.1 and then 1235.
  return std::chrono::milliseconds(static_cast<long long>(value * 1000 + 0.5));
}

void ReadListen(const std::string& text, storage::ServerOptions& options) {
  // The last colon is the separator, since an IPv6 host has colons of its own: "[::1]:3005" splits
  // into "[::1]" and "3005". A missing host, as in ":3005", is refused.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) Refuse("--listen needs HOST:PORT");
  std::string host = text.substr(0, colon);
  // The brackets only set an IPv6 address apart from the port, so the host is kept without them,
  // "[::1]" as "::1".
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  const std::string port = text.substr(colon + 1);
  char* end = nullptr;
  const long value = std::strtol(port.c_str(), &end, 10);
  // No errno check is needed here: on overflow strtol returns the largest or smallest long, and
  // both fall outside the port range. Zero is let through, as it asks for any free port.
  if (port.empty() || *end != '\0' || value < 0 || value > 65535) {
    Refuse("--listen has a bad port \"" + port + "\"");
  }
  options.host = host;
  options.port = static_cast<int>(value);
}

// Options are read left to right, each stored as soon as it is checked, so the last one wins when
// an option is repeated. What is not given keeps the initial value from ServerOptions.
Arguments ReadArguments(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    // Every option but help takes a value, so the value is fetched before the name is looked at. A
    // last argument without one is therefore refused here, whether or not its name is known.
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
    } else if (option == "--request-timeout") {
      arguments.options.request_timeout = ReadSeconds(option, value);
    } else if (option == "--idle-timeout") {
      arguments.options.idle_timeout = ReadSeconds(option, value);
    } else if (option == "--max-connections") {
      arguments.options.max_connections = ReadCount(option, value);
    } else if (option == "--max-connections-per-address") {
      // Zero is allowed here and for --new-users-per-minute, where it lifts the limit; the other
      // counts must be positive.
      arguments.options.max_connections_per_address = ReadCount(option, value, true);
    } else if (option == "--max-unsent-bytes") {
      arguments.options.max_unsent_bytes = ReadCount(option, value);
    } else if (option == "--max-unsent-bytes-per-connection") {
      // Zero can't be asked for by hand: it is the initial value, which stands for a bound worked
      // out from the largest body.
      arguments.options.max_unsent_bytes_per_connection = ReadCount(option, value);
    } else if (option == "--max-keys") {
      arguments.options.quotas.keys_per_token = ReadCount(option, value);
    } else if (option == "--max-bytes") {
      arguments.options.quotas.bytes_per_token = ReadCount(option, value);
    } else if (option == "--new-users-per-minute") {
      arguments.options.new_users.per_minute = ReadCount(option, value, true);
    } else if (option == "--trusted-proxy") {
      arguments.options.trusted_proxy = value;
    } else if (option == "--web") {
      arguments.options.web_root = value;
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
  // Writing to a connection the client has closed would otherwise raise SIGPIPE and end the whole
  // process; ignored, it makes the write fail with EPIPE for that connection alone.
  signal(SIGPIPE, SIG_IGN);
  // Every connection is a file descriptor: take all the system allows this process.
  rlimit files{};
  // Raises the soft limit to the hard one, which needs no privilege. It is a best effort: if
  // either call fails, the server still starts, with the limit it was given.
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }

  try {
    // Worked out only when no --db was given, and inside the try block, so that an exception from
    // it is reported like any other startup failure.
    if (arguments.database.empty()) {
      arguments.database = "sqlite:" + storage::DefaultDatabasePath();
    }
    // The server takes ownership of the backend but a copy of the options, which leaves the host
    // readable for the message below.
    storage::StorageServer server(storage::OpenBackend(arguments.database), arguments.options);
    // The returned port is the one really bound, which differs from the option when that was 0, so
    // the message prints this one.
    const int port = server.Start();
    std::fprintf(stderr, "farm-storage: serving on %s:%d, database %s\n",
                 arguments.options.host.c_str(), port, server.BackendDescription().c_str());
    std::fflush(stderr);

    int received = 0;
    // Sleeps until one of the blocked signals is pending. One that came during startup has been
    // held back by the mask and is taken here at once.
    sigwait(&stop_signals, &received);
    std::fprintf(stderr, "farm-storage: %s, finishing the requests in flight\n",
                 strsignal(received));
    // Returns only when the server has stopped, so the last message is true when it is printed.
    server.Stop();
    std::fprintf(stderr, "farm-storage: stopped\n");
  } catch (const std::exception& error) {
    // An address that can't be bound ends up here, for example, since Start() listens on this
    // thread before it returns.
    std::fprintf(stderr, "farm-storage: %s\n", error.what());
    return 1;
  }
  return 0;
}
