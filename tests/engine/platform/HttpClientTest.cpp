// Form posts against a small server on the loopback interface.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <thread>

#include "engine/platform/HttpClient.hpp"
#include "tests/engine/platform/StallingService.hpp"

namespace engine {
namespace {

using ::testing::HasSubstr;

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.set_tcp_nodelay(true);
    server_.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.get_header_value("Content-Type") + "\n" + request.body,
                           "text/plain");
    });
    server_.Post("/binary", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string("a\0b\xff", 4), "application/octet-stream");
    });
    server_.Post("/fail", [](const httplib::Request&, httplib::Response& response) {
      response.status = 500;
      response.set_content("666", "text/plain");
    });
    server_.Post("/slow", [](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      response.set_content("late", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // The socket listens from the bind on; wait for the loop so that stop() reaches it.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(HttpClientTest, PostsTheFieldsEncodedInTheOrderGiven) {
  const HttpResult result = HttpClient().PostForm(
      Url("/echo"), {{"token", "z9 a&b=c"}, {"key", "Data"}, {"data", "<DATA a=\"ё\" />\n+%"}});
  ASSERT_TRUE(result.Ok()) << result.Error();
  EXPECT_EQ(result.Status(), 200);
  EXPECT_EQ(result.Body(),
            "application/x-www-form-urlencoded\n"
            "token=z9+a%26b%3Dc&key=Data&data=%3CDATA+a%3D%22%D1%91%22+%2F%3E%0A%2B%25");
}

TEST_F(HttpClientTest, EmptyFormAndBodyBytesAsSent) {
  const HttpResult empty = HttpClient().PostForm(Url("/echo"), {});
  ASSERT_TRUE(empty.Ok()) << empty.Error();
  EXPECT_EQ(empty.Body(), "application/x-www-form-urlencoded\n");
  const HttpResult binary = HttpClient().PostForm(Url("/binary"), {});
  ASSERT_TRUE(binary.Ok()) << binary.Error();
  EXPECT_EQ(binary.Body(), std::string("a\0b\xff", 4));
}

TEST_F(HttpClientTest, ErrorStatusIsAnErrorThatKeepsTheBody) {
  const HttpResult result = HttpClient().PostForm(Url("/fail"), {{"token", "t"}});
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.Status(), 500);
  EXPECT_EQ(result.Body(), "666");
  EXPECT_THAT(result.Error(), HasSubstr("500"));
  const HttpResult missing = HttpClient().PostForm(Url("/nowhere"), {});
  EXPECT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Status(), 404);
}

TEST_F(HttpClientTest, AnAnswerWithinTheDeadlineArrivesAndOneAfterItFails) {
  const HttpResult in_time = HttpClient(std::chrono::milliseconds(5000)).PostForm(Url("/slow"), {});
  ASSERT_TRUE(in_time.Ok()) << in_time.Error();
  EXPECT_EQ(in_time.Body(), "late");
  const HttpResult late = HttpClient(std::chrono::milliseconds(100)).PostForm(Url("/slow"), {});
  EXPECT_FALSE(late.Ok());
  EXPECT_EQ(late.Status(), 0);
  EXPECT_THAT(late.Error(), HasSubstr("/slow"));
  EXPECT_THAT(late.Error(), HasSubstr("within 0.1 s"));
}

// One deadline holds for the whole exchange, whichever part of it the peer stalls: a read
// time-out alone lets a peer that trickles its answer hold the game for as long as it likes.
struct StallCase {
  const char* what;
  StallingService::Mode mode;
  std::size_t body_bytes;  // of the form's one field
};

class HttpClientStallTest : public ::testing::TestWithParam<StallCase> {};

TEST_P(HttpClientStallTest, TheRequestFailsAtItsDeadline) {
  const StallCase& c = GetParam();
  // 44 bytes at 50 ms each: the answer would be whole after about 2 s.
  StallingService service(c.mode, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello");
  const HttpResult result = HttpClient(std::chrono::milliseconds(300))
                                .PostForm(service.Url("/api/user_storage/get_data"),
                                          {{"data", std::string(c.body_bytes, 'x')}});
  EXPECT_FALSE(result.Ok()) << c.what << ": " << result.Body();
  EXPECT_EQ(result.Status(), 0) << c.what;
  EXPECT_THAT(result.Error(), HasSubstr("/api/user_storage/get_data")) << c.what;
  EXPECT_THAT(result.Error(), HasSubstr("within 0.3 s")) << c.what;
  EXPECT_EQ(service.connections(), 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Peers, HttpClientStallTest,
    ::testing::Values(StallCase{"never answers", StallingService::Mode::Silent, 10},
                      StallCase{"trickles its answer", StallingService::Mode::Trickle, 10},
                      // More than the loopback's socket buffers hold, so the send itself stalls.
                      StallCase{"never reads the request", StallingService::Mode::NoRead,
                                std::size_t{16} << 20}),
    [](const ::testing::TestParamInfo<StallCase>& info) {
      std::string name;
      for (const char* c = info.param.what; *c != 0; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

// A TCP socket bound to a free port of the loopback interface (-1 when that fails); `port` is
// the port it got.
int BoundLoopbackSocket(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

TEST(HttpClientFailureTest, RefusedConnectionAndBadAddressesAreErrors) {
  // A port that was just free: bound and closed again, nothing listens on it.
  int free_port = 0;
  {
    const int fd = BoundLoopbackSocket(free_port);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  const HttpResult refused =
      HttpClient().PostForm("http://127.0.0.1:" + std::to_string(free_port) + "/api", {});
  EXPECT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Status(), 0);
  EXPECT_FALSE(refused.Error().empty());

  for (const char* url :
       {"", "ftp://127.0.0.1/x", "127.0.0.1:3005/api", "http://", "http:///path",
        "http://127.0.0.1:99999/", "http://127.0.0.1:3x/", "http://user:secret@127.0.0.1/"}) {
    const HttpResult bad = HttpClient().PostForm(url, {});
    EXPECT_FALSE(bad.Ok()) << url;
    EXPECT_FALSE(bad.Error().empty()) << url;
  }
}

// A peer that closes while a request is still being sent (as a service does that refuses a body
// too large for it) makes a failed request, not the end of the process by SIGPIPE.
TEST(HttpClientFailureTest, APeerThatClosesMidRequestFailsTheRequestOnly) {
  int port = 0;
  const int listener = BoundLoopbackSocket(port);
  ASSERT_GE(listener, 0);
  ASSERT_EQ(listen(listener, 4), 0);
  std::thread peer([listener] {
    const int connection = accept(listener, nullptr, nullptr);
    if (connection < 0) return;
    char head[512];
    (void)recv(connection, head, sizeof head, 0);
    // As a service answers a body too large for it: the answer, its end of the connection
    // closed, and then the connection dropped with the rest of the body unread.
    const std::string answer =
        "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 3\r\nConnection: close\r\n\r\n666";
    (void)send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
    shutdown(connection, SHUT_WR);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    close(connection);
  });
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/api";
  const HttpResult result = HttpClient().PostForm(url, {{"data", std::string(32 << 20, 'x')}});
  peer.join();
  close(listener);
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.Status(), 0);
  EXPECT_FALSE(result.Error().empty());
}

TEST(HttpClientFormTest, EncodesReservedAndNonAsciiBytes) {
  EXPECT_EQ(HttpClient::EncodeForm({}), "");
  EXPECT_EQ(HttpClient::EncodeForm({{"a", ""}, {"", "b"}}), "a=&=b");
  EXPECT_EQ(HttpClient::EncodeForm({{"k y", "A-z_0.9*~!"}}), "k+y=A-z_0.9*%7E%21");
  EXPECT_EQ(HttpClient::EncodeForm({{"x", "Привет"}}), "x=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82");
}

}  // namespace
}  // namespace engine
