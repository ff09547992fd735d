// Test helper: a bare TCP connection to a loopback port, for requests sent piece by piece.
#pragma once

#include <string>

namespace storage::testing {

class RawConnection {
 public:
  // Connects to 127.0.0.1:port; throws std::runtime_error when it can't.
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  void Send(const std::string& bytes);
  // Half-closes the connection: the other side reads its end, and may still answer.
  void EndSending();
  // Everything the other side sends until it closes the connection (or 30 s pass).
  std::string ReceiveAll();

 private:
  int socket_ = -1;
};

}  // namespace storage::testing
