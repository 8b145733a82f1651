#pragma once
// The X server that Qt's xcb platform talks to, asked directly where Qt
// keeps what the window manager needs to know, or learns, to itself.
// Nothing here without the xcb platform (the tests' offscreen one).

#include <QtGui/qtguiglobal.h>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

class QWidget;

namespace qv::win32::x11 {

// Qt's connection; null on another platform.
xcb_connection_t* Connection();
xcb_atom_t Atom(xcb_connection_t* c, const char* name);
xcb_window_t Root(xcb_connection_t* c);
// The X window of a top-level widget; XCB_WINDOW_NONE for anything else.
xcb_window_t NativeWindow(const QWidget* window);
// The 32-bit items of a window's property; false without it.
bool ReadProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, std::vector<std::uint32_t>* out);

}  // namespace qv::win32::x11
#endif
