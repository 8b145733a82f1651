#pragma once
// An X server of the test's own (Xvfb on a display number it picks itself,
// with one screen of the given size), ended with the object. Where none is installed or it does not start,
// Display() is empty and Why() says why, for the test to skip with.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qv {

class Xvfb {
 public:
  explicit Xvfb(const std::string& screen = "320x240x24") {
    const std::string program = "/usr/bin/Xvfb";
    if (!std::filesystem::exists(program)) {
      why_ = "no Xvfb installed (make deps installs it)";
      return;
    }
    int number[2];
    if (::pipe2(number, O_CLOEXEC) != 0) {
      why_ = "no pipe for Xvfb's display number";
      return;
    }
    // The write end reaches Xvfb as fd 3, without close-on-exec.
    const std::vector<std::string> args = {program, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    ::posix_spawn_file_actions_init(&files);
    ::posix_spawn_file_actions_adddup2(&files, number[1], 3);
    ::posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    if (::posix_spawn(&pid_, program.c_str(), &files, nullptr, argv.data(), environ) != 0) pid_ = 0;
    ::posix_spawn_file_actions_destroy(&files);
    ::close(number[1]);
    std::string said;
    pollfd ready{number[0], POLLIN, 0};
    char c = 0;
    while (pid_ > 0 && ::poll(&ready, 1, 10000) > 0 && ::read(number[0], &c, 1) == 1 && c != '\n') said += c;
    ::close(number[0]);
    if (said.empty()) {
      why_ = "Xvfb did not start";
      Stop();
      return;
    }
    display_ = ":" + said;
  }
  ~Xvfb() { Stop(); }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  const std::string& Display() const { return display_; }
  const std::string& Why() const { return why_; }

 private:
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
      ended = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
      if (!ended) ::usleep(20000);
    }
    if (!ended) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
  }

  pid_t pid_ = 0;
  std::string display_;
  std::string why_;
};

}  // namespace qv
