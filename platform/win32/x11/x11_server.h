#pragma once
// The X server that Qt's xcb platform talks to, asked directly where Qt
// keeps what the window manager needs to know, or learns, to itself.
// Every call here is safe on another platform (the tests' offscreen one):
// there is no connection then.

#include <QtGui/qtguiglobal.h>
#include <xcb/xcb.h>

// The layer speaks to the X server beside Qt, so it needs a Qt built with xcb.
#if !QT_CONFIG(xcb)
#error "Qt must be built with its xcb platform"
#endif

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
