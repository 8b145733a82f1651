/*
 * Thin helpers that query the X server directly over Qt's own xcb connection: they find the
 * connection, intern atoms, get the first screen's root, map a top-level widget to its X window
 * and read 32-bit properties. Each query waits for its reply and frees it with std::free, since
 * xcb replies are malloc'd.
 */
#include "platform/win32/x11/x11_server.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace qv::win32::x11 {

// Null when there is no application or the platform offers no X11 native interface, for example
// offscreen.
xcb_connection_t* Connection() {
  auto* app = qGuiApp;
  if (auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr) return x11->connection();
  return nullptr;
}

// only_if_exists is 0, so an unknown name is created on the server; a failed request yields
// XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

// The root of the first screen in the setup.
xcb_window_t Root(xcb_connection_t* c) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  return screen ? screen->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// internalWinId is 0 until Qt creates the native window, and 0 is XCB_WINDOW_NONE, so such a
// widget also gives none.
xcb_window_t NativeWindow(const QWidget* window) {
  return window && window->isWindow() ? static_cast<xcb_window_t>(window->internalWinId())
                                      : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// At most 64 32-bit items are read from offset 0, and longer properties are cut. Only format 32
// counts. On false, out is left untouched.
bool ReadProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, std::vector<std::uint32_t>* out) {
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
  const bool there = reply && reply->type != XCB_ATOM_NONE && reply->format == 32;
  if (there) {
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    // The value length is in bytes: a 5-item _MOTIF_WM_HINTS gives 20 bytes, so 5 items.
    out->assign(items, items + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return there;
}

}  // namespace qv::win32::x11
