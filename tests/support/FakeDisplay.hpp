// A display server that is not there or does not answer: a TCP port on the loopback address
// that an X client reaches as DISPLAY=127.0.0.1:N (port 6000 + N). Bound without listening it
// refuses every connection; listening, it takes connections and never says a word.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace filmview {

class FakeDisplay {
 public:
  /// Takes the first free display number from 50 on; listens when answering connections.
  explicit FakeDisplay(bool takesConnections) {
    for (int number = 50; number < 300 && fd_ < 0; ++number) {
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          (!takesConnections || ::listen(fd, 8) == 0)) {
        fd_ = fd;
        number_ = number;
      } else {
        ::close(fd);
      }
    }
  }
  ~FakeDisplay() {
    if (fd_ >= 0) ::close(fd_);
  }
  FakeDisplay(const FakeDisplay&) = delete;
  FakeDisplay& operator=(const FakeDisplay&) = delete;

  bool ok() const { return fd_ >= 0; }
  /// The value of DISPLAY that names it.
  std::string Name() const { return "127.0.0.1:" + std::to_string(number_); }

 private:
  int fd_ = -1;     // the bound socket
  int number_ = 0;  // the display number
};

}  // namespace filmview
