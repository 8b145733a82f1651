#pragma once
// Which platform Qt will start on, known before Qt starts, so that the program
// can tell why it could not show its windows instead of leaving Qt to abort.

#include <string>
#include <vector>

namespace qv::win32 {

// The platforms QGuiApplication will try in turn, lower case and without
// their arguments: those of QT_QPA_PLATFORM, else wayland first where the
// session is one (WAYLAND_DISPLAY, XDG_SESSION_TYPE) and xcb, Qt's default.
std::vector<std::string> QtPlatformOrder();

// Whether Qt has a plugin for the platform, where it looks for one
// (QT_QPA_PLATFORM_PLUGIN_PATH and the "platforms" folder of each plugin path).
bool HasQtPlatformPlugin(const std::string& name);

}  // namespace qv::win32
