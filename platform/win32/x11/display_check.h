#pragma once
// Whether the program has a display for its windows, asked before Qt starts:
// without one Qt would fall back to drawing where nobody sees (a command-line
// job would then wait for ever for its Close), and with an X display that
// does not answer it aborts.

#include <string>

namespace qv::win32 {

// Empty when windows can be shown: Qt's platform is chosen explicitly
// (QT_QPA_PLATFORM, e.g. offscreen for tests), a Wayland display is named, or
// the X display in DISPLAY answers. Otherwise what is missing, e.g.
// "no display (DISPLAY is not set)" or "cannot open display \":99\"".
std::string MissingDisplay();

}  // namespace qv::win32
