// Test helper: a bare TCP connection to a loopback port, for requests sent piece by piece.
#pragma once

#include <cstddef>
#include <string>

namespace storage::testing {

struct RawConnectionOptions {
  // The address the connection comes from (any of 127.0.0.0/8 is a loopback address of its
  // own); the system's choice when empty.
  std::string from;
  // A receive buffer this small (set before connecting, so the window stays small too);
  // the system's when 0.
  int receive_buffer = 0;
};

class RawConnection {
 public:
  // Connects to 127.0.0.1:port; throws std::runtime_error when it can't.
  explicit RawConnection(int port, const RawConnectionOptions& options = {});
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  void Send(const std::string& bytes);
  // Half-closes the connection: the other side reads its end, and may still answer.
  void EndSending();
  // Everything the other side sends until it closes the connection (or 30 s pass).
  std::string ReceiveAll();
  // Up to `count` bytes, as soon as that many came or the other side closed (or 30 s passed).
  std::string Receive(std::size_t count);

 private:
  int socket_ = -1;
};

}  // namespace storage::testing
