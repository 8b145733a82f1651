#pragma once
// Whether the program has a display for its windows, asked before Qt starts:
// without one Qt would abort (or, on a display that never answers, wait for
// ever), and the program says instead in one line what is wrong.

#include <string>

namespace qv::win32 {

struct DisplayCheck {
  // What keeps the windows from showing, e.g. "no display (DISPLAY is not
  // set)" or "cannot open display \":99\""; empty when they can show.
  std::string fault;
  // What to say should Qt fail to start on the platform all the same (an X
  // server that refuses Qt's own connection a moment after it answered ours).
  std::string failedStart;
};

// Walks the platforms Qt will try (qt_platform.h) as Qt will: the first one
// whose plugin is there and that can show windows is Qt's. An X display must
// answer within a few seconds and have the screen that DISPLAY names; any
// other platform is taken as its plugin finds it (offscreen, as the tests
// use it).
DisplayCheck CheckDisplay();

}  // namespace qv::win32
