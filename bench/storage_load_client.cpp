// Load client of bench/storage_load.sh: the same load against farm-storage (form posts over
// HTTP/1.1) and against Redis (SET and GET), so the two are measured alike. Every connection is
// a player of its own that saves a real 10 KB save (the game's own document of a plot) changed
// in three places each time, as a save changes between two pauses, or downloads it. It prints
// requests per second, the latency's median and 99th percentile, and the processor time per
// request of the server (and of the database behind it), read from /proc around the run.
//
//   storage_load_client --port P --protocol http|redis --mode write|get --connections N
//       --seconds S [--tokens FILE] [--server-pid PID] [--database-pid PID] [--threads T]
//       [--reconnect yes]
//
// With --reconnect every request goes on a connection of its own, as a client that connects
// per request does. A connection the server closes before its answer counts as an error,
// and its request goes again on a new one.
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/LargePlot.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Settings {
  int port = 0;
  bool redis = false;
  bool write = true;
  int connections = 64;
  int threads = 4;
  double seconds = 10;
  std::string tokens;
  int server_pid = 0;
  int database_pid = 0;
  bool reconnect = false;
};

// The save every player writes: the game's document of a plot of about 10 KB.
std::string RealSave() {
  for (int objects = 8;; objects += 2) {
    bench::LargePlot plot(objects);
    std::string text = plot.save->BuildDocument();
    if (text.size() >= 10 * 1024) return text;
  }
}

// Where a save changes from one write to the next: three runs of digits (positions, times)
// spread over the document.
std::vector<std::pair<std::size_t, std::size_t>> ChangingPlaces(const std::string& save) {
  std::vector<std::pair<std::size_t, std::size_t>> places;
  for (const double at : {0.2, 0.5, 0.8}) {
    std::size_t begin =
        save.find_first_of("0123456789", static_cast<std::size_t>(at * save.size()));
    std::size_t end = begin;
    while (end < save.size() && std::isdigit(static_cast<unsigned char>(save[end]))) ++end;
    if (begin != std::string::npos) places.emplace_back(begin, end - begin);
  }
  return places;
}

// What the game's client sends as it is (engine/platform/FormEncoding.cpp).
bool Unreserved(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' ||
         c == '*';
}

// The save form-encoded as the game's client encodes it, and where each of its characters
// went.
std::string FormEncode(const std::string& text, std::vector<std::size_t>& at) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  at.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    at[i] = out.size();
    const auto c = static_cast<unsigned char>(text[i]);
    if (Unreserved(static_cast<char>(c))) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

struct Connection {
  int fd = -1;
  std::string request;
  // Offsets of the three changing places within `request`, and their lengths.
  std::vector<std::pair<std::size_t, std::size_t>> places;
  std::size_t sent = 0;
  std::string in;
  Clock::time_point started;
  unsigned long long written = 0;
  int id = 0;
};

struct Totals {
  std::vector<double> latencies_ms;
  long long wrong = 0;
  long long errors = 0;
};

// Processor time of a process (and, when asked, every process below it), in microseconds.
long long ProcessorMicros(int pid, bool with_children) {
  if (pid <= 0) return 0;
  const long ticks = sysconf(_SC_CLK_TCK);
  auto read_stat = [&](int which, int* parent) -> long long {
    std::ifstream file("/proc/" + std::to_string(which) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::vector<std::string> fields;
    std::size_t i = close + 2;
    while (i < stat.size() && fields.size() < 16) {
      const std::size_t next = stat.find(' ', i);
      fields.push_back(stat.substr(i, next - i));
      if (next == std::string::npos) break;
      i = next + 1;
    }
    if (fields.size() < 13) return 0;
    if (parent) *parent = std::atoi(fields[1].c_str());
    return (std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str())) * 1000000 / ticks;
  };
  long long total = read_stat(pid, nullptr);
  if (!with_children) return total;
  DIR* proc = opendir("/proc");
  while (dirent* entry = readdir(proc)) {
    const int other = std::atoi(entry->d_name);
    if (other <= 0 || other == pid) continue;
    int parent = 0;
    const long long micros = read_stat(other, &parent);
    if (parent == pid) total += micros;
  }
  closedir(proc);
  return total;
}

int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int yes = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 &&
      errno != EINPROGRESS) {
    std::perror("connect");
    std::exit(1);
  }
  return fd;
}

// Writes the connection's next request: the save with its three places changed.
void NextRequest(Connection& connection) {
  ++connection.written;
  for (std::size_t p = 0; p < connection.places.size(); ++p) {
    auto [offset, length] = connection.places[p];
    unsigned long long number =
        connection.written * 7919ULL * (p + 1) + static_cast<unsigned>(connection.id);
    for (std::size_t i = 0; i < length; ++i) {
      connection.request[offset + length - 1 - i] = static_cast<char>('0' + number % 10);
      number /= 10;
    }
  }
  connection.sent = 0;
  connection.started = Clock::now();
}

// The whole answer in `in`: its length, or 0 while it is still coming.
std::size_t AnswerLength(const std::string& in, bool redis, std::string_view& body) {
  if (redis) {
    const std::size_t line = in.find("\r\n");
    if (line == std::string::npos) return 0;
    if (in[0] != '$') {
      body = std::string_view(in).substr(1, line - 1);
      return line + 2;
    }
    const long long size = std::atoll(in.c_str() + 1);
    if (size < 0) {
      body = {};
      return line + 2;
    }
    const std::size_t total = line + 2 + static_cast<std::size_t>(size) + 2;
    if (in.size() < total) return 0;
    body = std::string_view(in).substr(line + 2, static_cast<std::size_t>(size));
    return total;
  }
  const std::size_t head = in.find("\r\n\r\n");
  if (head == std::string::npos) return 0;
  const std::size_t length_at = in.find("Content-Length: ");
  if (length_at == std::string::npos || length_at > head) return head + 4;
  const std::size_t size = std::strtoull(in.c_str() + length_at + 16, nullptr, 10);
  if (in.size() < head + 4 + size) return 0;
  body = std::string_view(in).substr(head + 4, size);
  return head + 4 + size;
}

void Watch(int epoll, const Connection& connection, std::size_t index) {
  epoll_event event{};
  event.events = EPOLLIN | EPOLLOUT | EPOLLET;
  event.data.u64 = index;
  epoll_ctl(epoll, EPOLL_CTL_ADD, connection.fd, &event);
}

// A new connection for the connection's request (sent from its start again).
void Reopen(int epoll, Connection& connection, std::size_t index, int port) {
  close(connection.fd);
  connection.fd = Connect(port);
  connection.sent = 0;
  connection.in.clear();
  Watch(epoll, connection, index);
}

void Run(const Settings& settings, std::vector<Connection>& connections, std::size_t save_size,
         Clock::time_point begin, Clock::time_point end, Totals& totals) {
  const int epoll = epoll_create1(0);
  for (std::size_t i = 0; i < connections.size(); ++i) {
    Watch(epoll, connections[i], i);
    NextRequest(connections[i]);
  }
  std::vector<epoll_event> events(256);
  char buffer[65536];
  totals.latencies_ms.reserve(1 << 20);
  while (Clock::now() < end) {
    const int count = epoll_wait(epoll, events.data(), static_cast<int>(events.size()), 100);
    for (int e = 0; e < count; ++e) {
      const std::size_t index = events[static_cast<std::size_t>(e)].data.u64;
      Connection& c = connections[index];
      for (;;) {
        bool progressed = false;
        while (c.sent < c.request.size()) {
          const ssize_t n =
              send(c.fd, c.request.data() + c.sent, c.request.size() - c.sent, MSG_NOSIGNAL);
          if (n <= 0) break;
          c.sent += static_cast<std::size_t>(n);
          progressed = true;
        }
        const ssize_t got = recv(c.fd, buffer, sizeof(buffer), 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
          if (Clock::now() >= begin) ++totals.errors;
          Reopen(epoll, c, index, settings.port);
          break;
        }
        if (got > 0) {
          c.in.append(buffer, static_cast<std::size_t>(got));
          progressed = true;
          std::string_view body;
          const std::size_t length = AnswerLength(c.in, settings.redis, body);
          if (length > 0) {
            const bool right = settings.write ? (body == "OK") : body.size() == save_size;
            const Clock::time_point now = Clock::now();
            if (c.started >= begin && now <= end) {
              totals.latencies_ms.push_back(
                  std::chrono::duration<double, std::milli>(now - c.started).count());
              totals.wrong += !right;
            }
            c.in.erase(0, length);
            NextRequest(c);
            if (settings.reconnect) {
              Reopen(epoll, c, index, settings.port);
              break;
            }
          }
        }
        if (!progressed) break;
      }
    }
  }
  close(epoll);
}

Settings Read(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--port")
      settings.port = std::atoi(value.c_str());
    else if (option == "--protocol")
      settings.redis = value == "redis";
    else if (option == "--mode")
      settings.write = value == "write";
    else if (option == "--connections")
      settings.connections = std::atoi(value.c_str());
    else if (option == "--threads")
      settings.threads = std::atoi(value.c_str());
    else if (option == "--seconds")
      settings.seconds = std::atof(value.c_str());
    else if (option == "--tokens")
      settings.tokens = value;
    else if (option == "--server-pid")
      settings.server_pid = std::atoi(value.c_str());
    else if (option == "--database-pid")
      settings.database_pid = std::atoi(value.c_str());
    else if (option == "--reconnect")
      settings.reconnect = value == "yes";
    else {
      std::fprintf(stderr, "unknown option %s\n", option.c_str());
      std::exit(2);
    }
  }
  return settings;
}

}  // namespace

int main(int argc, char** argv) {
  const Settings settings = Read(argc, argv);
  const std::string save = RealSave();
  const auto places = ChangingPlaces(save);
  std::vector<std::string> tokens;
  if (!settings.redis) {
    std::ifstream file(settings.tokens);
    for (std::string line; std::getline(file, line);) {
      if (!line.empty()) tokens.push_back(line);
    }
    if (tokens.size() < static_cast<std::size_t>(settings.connections)) {
      std::fprintf(stderr, "need a token per connection in %s\n", settings.tokens.c_str());
      return 2;
    }
  }
  std::vector<std::size_t> encoded_at;
  const std::string encoded = FormEncode(save, encoded_at);

  std::vector<Connection> connections(static_cast<std::size_t>(settings.connections));
  for (int i = 0; i < settings.connections; ++i) {
    Connection& c = connections[static_cast<std::size_t>(i)];
    c.id = i;
    c.fd = Connect(settings.port);
    std::size_t document_at = 0;
    // Built by appending: GCC 12 warns falsely about chains of literals and strings.
    std::string& r = c.request;
    if (settings.redis) {
      std::string key = "farm:player";
      key += std::to_string(i);
      r = settings.write ? "*3\r\n$3\r\nSET\r\n" : "*2\r\n$3\r\nGET\r\n";
      r += '$';
      r += std::to_string(key.size());
      r += "\r\n";
      r += key;
      r += "\r\n";
      if (settings.write) {
        r += '$';
        r += std::to_string(save.size());
        r += "\r\n";
        document_at = r.size();
        r += save;
        r += "\r\n";
      }
    } else {
      std::string form = "token=";
      form += tokens[static_cast<std::size_t>(i)];
      form += "&key=Data";
      if (settings.write) form += "&data=";
      const std::size_t length = form.size() + (settings.write ? encoded.size() : 0);
      r = "POST ";
      r += settings.write ? "/api/user_storage/write_data" : "/api/user_storage/get_data";
      r += " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";
      r += "Content-Length: ";
      r += std::to_string(length);
      r += "\r\n\r\n";
      r += form;
      document_at = r.size();
      if (settings.write) r += encoded;
    }
    if (settings.write) {
      for (const auto& [offset, length] : places) {
        const std::size_t in_request = document_at + (settings.redis ? offset : encoded_at[offset]);
        c.places.emplace_back(in_request, length);
      }
    }
  }

  const int threads = std::max(1, std::min(settings.threads, settings.connections));
  std::vector<Totals> totals(static_cast<std::size_t>(threads));
  std::vector<std::vector<Connection>> shares(static_cast<std::size_t>(threads));
  for (std::size_t i = 0; i < connections.size(); ++i) {
    shares[i % shares.size()].push_back(std::move(connections[i]));
  }
  // A second of warming up (connections opened, the database's caches filled) is not measured.
  const Clock::time_point begin = Clock::now() + std::chrono::seconds(1);
  const Clock::time_point end =
      begin + std::chrono::milliseconds(static_cast<long long>(settings.seconds * 1000));
  std::this_thread::sleep_until(begin - std::chrono::milliseconds(990));
  std::vector<std::thread> running;
  for (int t = 0; t < threads; ++t) {
    running.emplace_back([&, t] {
      Run(settings, shares[static_cast<std::size_t>(t)], save.size(), begin, end,
          totals[static_cast<std::size_t>(t)]);
    });
  }
  std::this_thread::sleep_until(begin);
  const long long server_before = ProcessorMicros(settings.server_pid, false);
  const long long database_before = ProcessorMicros(settings.database_pid, true);
  std::this_thread::sleep_until(end);
  const long long server_after = ProcessorMicros(settings.server_pid, false);
  const long long database_after = ProcessorMicros(settings.database_pid, true);
  for (std::thread& thread : running) thread.join();

  std::vector<double> latencies;
  long long wrong = 0;
  long long errors = 0;
  for (const Totals& t : totals) {
    latencies.insert(latencies.end(), t.latencies_ms.begin(), t.latencies_ms.end());
    wrong += t.wrong;
    errors += t.errors;
  }
  std::sort(latencies.begin(), latencies.end());
  const auto percentile = [&](double p) {
    return latencies.empty() ? 0.0
                             : latencies[std::min(latencies.size() - 1,
                                                  static_cast<std::size_t>(p * latencies.size()))];
  };
  const double requests = static_cast<double>(latencies.size());
  const double rps = requests / settings.seconds;
  const double server_us = requests > 0 ? (server_after - server_before) / requests : 0;
  const double database_us = requests > 0 ? (database_after - database_before) / requests : 0;
  std::printf("RESULT %.0f %.3f %.3f %lld %lld %.1f %.1f %zu\n", rps, percentile(0.5),
              percentile(0.99), wrong, errors, server_us, database_us, save.size());
  return 0;
}
