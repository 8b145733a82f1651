#include "platform/win32/x11/display_check.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/win32/qt_platform.h"

namespace qv::win32 {

namespace {

// Long enough for a display across a slow network, short enough that a
// production line hears of a dead one at once.
constexpr std::chrono::milliseconds kAnswerBound{5000};

// What became of a connection to the X server, as the asker passes it on.
enum XAnswer : char { kServes = 's', kNoScreen = 'n', kRefuses = 'r', kSilent = 'q' };

XAnswer Ask(const char* display) {
  // Given where to put it, xcb checks the screen number against the server's.
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(display, &screen);
  const int error = xcb_connection_has_error(connection);
  xcb_disconnect(connection);
  if (error == 0) return kServes;
  return error == XCB_CONN_CLOSED_INVALID_SCREEN ? kNoScreen : kRefuses;
}

bool WaitReadable(int fd, std::chrono::milliseconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  pollfd ready{fd, POLLIN, 0};
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    const int n = ::poll(&ready, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    if (n > 0) return true;
    if (n == 0 || errno != EINTR) return false;
  }
}

// xcb_connect waits for the server's setup without a bound and cannot be
// interrupted, so the asking is done by a child process, ended when the
// bound passes (kSilent). Before Qt starts the process has no other threads.
// *error is set when no child could be made.
XAnswer AskWithin(const char* display, std::chrono::milliseconds bound, int* error) {
  int answerPipe[2];
  if (::pipe2(answerPipe, O_CLOEXEC) != 0) {
    *error = errno;
    return kRefuses;
  }
  const pid_t asker = ::fork();
  if (asker < 0) {
    *error = errno;
    ::close(answerPipe[0]);
    ::close(answerPipe[1]);
    return kRefuses;
  }
  if (asker == 0) {
    // Not left behind, waiting on a dead display, should the program be killed.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::close(answerPipe[0]);
    const char answer = Ask(display);
    const bool told = ::write(answerPipe[1], &answer, 1) == 1;
    ::_exit(told ? 0 : 1);
  }
  ::close(answerPipe[1]);
  char answer = kSilent;
  // An asker that ended without a word counts as refused.
  if (WaitReadable(answerPipe[0], bound) && ::read(answerPipe[0], &answer, 1) != 1) answer = kRefuses;
  ::close(answerPipe[0]);
  ::kill(asker, SIGKILL);
  ::waitpid(asker, nullptr, 0);
  return static_cast<XAnswer>(answer);
}

std::string CannotOpen(const char* display) { return std::string("cannot open display \"") + display + "\""; }

std::string XDisplayFault() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return "no display (DISPLAY is not set)";
  int error = 0;
  const XAnswer answer = AskWithin(display, kAnswerBound, &error);
  if (error != 0) return CannotOpen(display) + " (" + std::strerror(error) + ")";
  switch (answer) {
    case kServes:
      return {};
    case kNoScreen:
      return CannotOpen(display) + " (no such screen)";
    case kSilent:
      return CannotOpen(display) + " (no answer)";
    case kRefuses:
      break;
  }
  return CannotOpen(display);
}

}  // namespace

DisplayCheck CheckDisplay() {
  std::string missingPlugin = "no Qt platform named (QT_QPA_PLATFORM)";
  std::string displayFault;
  for (const std::string& platform : QtPlatformOrder()) {
    if (!HasQtPlatformPlugin(platform)) {
      missingPlugin = "no Qt platform plugin \"" + platform + "\"";
      continue;
    }
    if (platform != "xcb") return {{}, "cannot start the Qt platform \"" + platform + "\""};
    displayFault = XDisplayFault();
    if (displayFault.empty()) return {{}, CannotOpen(std::getenv("DISPLAY"))};
  }
  // A platform that is not there at all matters only where none was.
  return {displayFault.empty() ? missingPlugin : displayFault, {}};
}

}  // namespace qv::win32
