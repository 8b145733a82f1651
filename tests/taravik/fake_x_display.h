#pragma once
// X displays of the test's own that fail the program as a real one can: one
// that refuses, one that takes the connection and never answers, and one
// that answers the first connection (one screen) and refuses the next. They
// listen on the abstract socket that xcb tries first, so nothing is written
// under /tmp/.X11-unix.

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xproto.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace taravik_test {

class FakeXDisplay {
 public:
  enum Behaviour { kRefuses, kSilent, kAnswersOnce };

  explicit FakeXDisplay(Behaviour behaviour) {
    for (int n = 600; n < 1000 && bound_ < 0; ++n) Bind(std::to_string(n), behaviour != kRefuses);
    if (behaviour == kAnswersOnce && bound_ >= 0 && ::pipe2(wake_, O_CLOEXEC) == 0) {
      answerer_ = std::thread([this] { AnswerOnce(); });
    }
  }
  ~FakeXDisplay() {
    if (answerer_.joinable()) {
      const char stop = 0;
      [[maybe_unused]] const ssize_t n = ::write(wake_[1], &stop, 1);
      answerer_.join();
    }
    for (int fd : {wake_[0], wake_[1], bound_}) {
      if (fd >= 0) ::close(fd);
    }
  }
  FakeXDisplay(const FakeXDisplay&) = delete;
  FakeXDisplay& operator=(const FakeXDisplay&) = delete;

  // ":N"; empty when no display number was free.
  const std::string& Display() const { return display_; }

 private:
  // A number that nothing else holds, on this machine's files or sockets: the
  // name stays bound for the object's life, also where it refuses (a bound
  // socket that does not listen), so that no other test takes it meanwhile.
  void Bind(const std::string& number, bool listen) {
    if (std::filesystem::exists("/tmp/.X11-unix/X" + number) || std::filesystem::exists("/tmp/.X" + number + "-lock")) {
      return;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    const std::string name = "/tmp/.X11-unix/X" + number;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || (listen && ::listen(fd, 8) != 0)) {
      ::close(fd);
      return;
    }
    bound_ = fd;
    display_ = ":" + number;
  }

  // Until fd can be read; false when the test ends first.
  bool WaitFor(int fd) const {
    pollfd ready[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    return ::poll(ready, 2, -1) > 0 && ready[1].revents == 0;
  }

  bool ReadAll(int fd, char* into, std::size_t count) const {
    for (std::size_t got = 0; got < count;) {
      if (!WaitFor(fd)) return false;
      const ssize_t n = ::read(fd, into + got, count - got);
      if (n <= 0) return false;
      got += static_cast<std::size_t>(n);
    }
    return true;
  }

  // All that xcb reads of a server's setup: one screen, no pixmap formats,
  // no vendor, no depths; in the client's byte order, which is this host's.
  static std::vector<char> SetupReply() {
    xcb_setup_t setup{};
    xcb_screen_t screen{};
    setup.status = 1;
    setup.protocol_major_version = 11;
    setup.length = static_cast<std::uint16_t>((sizeof(setup) - 8 + sizeof(screen)) / 4);
    setup.resource_id_base = 0x00200000;
    setup.resource_id_mask = 0x001fffff;
    setup.maximum_request_length = 0xffff;
    setup.roots_len = 1;
    setup.min_keycode = 8;
    setup.max_keycode = 255;
    screen.root = 0x100;
    screen.width_in_pixels = 320;
    screen.height_in_pixels = 240;
    screen.root_depth = 24;
    std::vector<char> reply(sizeof(setup) + sizeof(screen));
    std::memcpy(reply.data(), &setup, sizeof(setup));
    std::memcpy(reply.data() + sizeof(setup), &screen, sizeof(screen));
    return reply;
  }

  void AnswerOnce() {
    if (!WaitFor(bound_)) return;
    const int client = ::accept4(bound_, nullptr, nullptr, SOCK_CLOEXEC);
    // Before the answer, whoever connects next is refused.
    ::shutdown(bound_, SHUT_RD);
    if (client < 0) return;
    // The setup request: 12 bytes, then the authorisation's name and data,
    // each padded to 4 bytes.
    char header[12];
    if (ReadAll(client, header, sizeof(header))) {
      std::uint16_t nameLength = 0;
      std::uint16_t dataLength = 0;
      std::memcpy(&nameLength, header + 6, 2);
      std::memcpy(&dataLength, header + 8, 2);
      const auto padded = [](std::size_t n) { return (n + 3) / 4 * 4; };
      std::vector<char> authorisation(padded(nameLength) + padded(dataLength));
      const std::vector<char> reply = SetupReply();
      if (ReadAll(client, authorisation.data(), authorisation.size()) &&
          ::write(client, reply.data(), reply.size()) == static_cast<ssize_t>(reply.size())) {
        // Kept open until the client hangs up, so that the answer reaches it.
        char rest = 0;
        while (WaitFor(client) && ::read(client, &rest, 1) > 0) {
        }
      }
    }
    ::close(client);
  }

  int bound_ = -1;
  int wake_[2] = {-1, -1};
  std::string display_;
  std::thread answerer_;
};

}  // namespace taravik_test
