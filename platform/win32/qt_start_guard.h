#pragma once
// Qt ends the process with an abort when its platform cannot start, after
// a few lines of its own on stderr. The program checks its display before
// (x11/display_check.h), but the display can still fail Qt a moment later.

#include <string>

namespace qv::win32 {

// For its life, a fatal message from Qt prints `line` alone on stderr and
// ends the process with status 1; Qt's other messages of that time are held
// back and passed on when the guard ends, so that a failed start says one
// line. Meant for the construction of the QApplication only: outside a
// guard, fatal messages abort as usual. One guard at a time.
class QtStartGuard {
 public:
  explicit QtStartGuard(std::string line);
  ~QtStartGuard();
  QtStartGuard(const QtStartGuard&) = delete;
  QtStartGuard& operator=(const QtStartGuard&) = delete;
};

}  // namespace qv::win32
