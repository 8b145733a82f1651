/*
 * Sets two properties of a widget's X window directly through xcb; each function does nothing when
 * there is no connection or no native window. The icon name's property type follows from its text.
 * The skip-taskbar state is either sent to the window manager or appended to the window's own
 * _NET_WM_STATE, depending on whether the window is mapped. Both functions flush so that the
 * change leaves at once.
 */
#include "platform/win32/x11/task_bar.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/win32/x11/x11_server.h"

namespace qv::win32::x11 {
namespace {

constexpr std::uint32_t kNetWmStateAdd = 1;
constexpr std::uint32_t kFromApplication = 1;

bool Mapped(xcb_connection_t* c, xcb_window_t window) {
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
  const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
  std::free(reply);
  return mapped;
}

}  // namespace

void WriteIconName(const QWidget* window) {
  xcb_connection_t* c = Connection();
  const xcb_window_t native = NativeWindow(window);
  if (!c || native == XCB_WINDOW_NONE) return;
  const QString text = window->windowIconText();
  const QByteArray latin1 = text.toLatin1();
  // Text survives a round trip through Latin-1 only if every character fits: "café" does and is
  // sent as STRING, while "€5" comes back as "?5" and is sent as UTF-8.
  const bool plain = QString::fromLatin1(latin1) == text;
  const QByteArray bytes = plain ? latin1 : text.toUtf8();
  const xcb_atom_t type = plain ? static_cast<xcb_atom_t>(XCB_ATOM_STRING) : Atom(c, "UTF8_STRING");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, native, XCB_ATOM_WM_ICON_NAME, type, 8,
                      static_cast<std::uint32_t>(bytes.size()), bytes.constData());
  xcb_flush(c);
}

void SkipTaskBar(const QWidget* window) {
  xcb_connection_t* c = Connection();
  const xcb_window_t native = NativeWindow(window);
  if (!c || native == XCB_WINDOW_NONE) return;
  const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
  const xcb_atom_t skip = Atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
  if (Mapped(c, native)) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = native;
    e.type = state;
    e.data.data32[0] = kNetWmStateAdd;
    e.data.data32[1] = skip;
    // data32[2] stays zero because only one state changes; the 1 in data32[3] marks the request as
    // coming from an ordinary application.
    e.data.data32[3] = kFromApplication;
    xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
  } else {
    std::vector<std::uint32_t> states;
    ReadProperty(c, native, state, &states);
    // When the atom is already present nothing is written, so repeated calls never add it twice.
    if (std::find(states.begin(), states.end(), skip) != states.end()) return;
    states.push_back(skip);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, native, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
  }
  xcb_flush(c);
}

}  // namespace qv::win32::x11
