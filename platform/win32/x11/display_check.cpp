#include "platform/win32/x11/display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace qv::win32 {

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::string MissingDisplay() {
  if (IsSet("QT_QPA_PLATFORM") || IsSet("WAYLAND_DISPLAY")) return {};
  if (!IsSet("DISPLAY")) return "no display (DISPLAY is not set)";
  const char* display = std::getenv("DISPLAY");
  xcb_connection_t* connection = xcb_connect(display, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (answers) return {};
  return std::string("cannot open display \"") + display + "\"";
}

}  // namespace qv::win32
