// Test helper: a bare TCP connection to a loopback port, for requests sent piece by piece.
#include "tests/server/RawConnection.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <stdexcept>

namespace storage::testing {

// Opens an IPv4 TCP socket in the constructor and keeps its descriptor until the destructor closes
// it, so the other methods work on a connected socket. Sending loops until the kernel has taken
// the whole string and throws on failure. Both receiving loops instead end quietly on a close, an
// error or the timeout, and return what came so far.
RawConnection::RawConnection(int port, const RawConnectionOptions& options) {
  socket_ = socket(AF_INET, SOCK_STREAM, 0);
  if (socket_ >= 0 && options.receive_buffer > 0) {
    setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &options.receive_buffer,
               sizeof(options.receive_buffer));
  }
  if (socket_ >= 0 && !options.from.empty()) {
    sockaddr_in from{};
    // The port stays 0, so the system picks a free one and only the address is fixed.
    from.sin_family = AF_INET;
    if (inet_pton(AF_INET, options.from.c_str(), &from.sin_addr) != 1 ||
        bind(socket_, reinterpret_cast<sockaddr*>(&from), sizeof(from)) != 0) {
      // No destructor runs for an object whose constructor throws, so the descriptor is closed by
      // hand.
      close(socket_);
      throw std::runtime_error("can't connect from " + options.from);
    }
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (socket_ < 0 ||
      connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    if (socket_ >= 0) close(socket_);
    throw std::runtime_error("can't connect to port " + std::to_string(port));
  }
  timeval timeout{30, 0};
  setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
}

RawConnection::~RawConnection() {
  close(socket_);
}

void RawConnection::Send(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // Without MSG_NOSIGNAL, sending to a closed peer would raise SIGPIPE and could end the test
    // process.
    const ssize_t n = send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) throw std::runtime_error("send failed");
    sent += static_cast<std::size_t>(n);
  }
}

void RawConnection::EndSending() {
  shutdown(socket_, SHUT_WR);
}

std::string RawConnection::ReceiveAll() {
  std::string received;
  char buffer[4096];
  for (;;) {
    const ssize_t n = recv(socket_, buffer, sizeof(buffer), 0);
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  return received;
}

}  // namespace storage::testing

namespace storage::testing {

std::string RawConnection::Receive(std::size_t count) {
  std::string received(count, '\0');
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = recv(socket_, received.data() + got, count - got, 0);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // Drops the unfilled zero bytes: 4 bytes received of 10 asked for give a string of 4.
  received.resize(got);
  return received;
}

}  // namespace storage::testing
