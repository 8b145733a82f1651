#pragma once
// What a task bar learns of a window beyond what Qt tells it: WM_ICON_NAME,
// the name that a window manager of the older kind (Window Maker among
// them) shows under a window's icon and in its lists, as Qt writes only
// _NET_WM_ICON_NAME; and that an owned window has no entry of its own,
// which a transient parent alone does not tell every task bar (IceWM lists
// transient windows).

class QWidget;

namespace qv::win32::x11 {

// The window's icon text as its WM_ICON_NAME, when it has an X window:
// Latin-1 text as STRING, other text as UTF8_STRING.
void WriteIconName(const QWidget* window);

// _NET_WM_STATE_SKIP_TASKBAR for the window: written into its state while
// it is not mapped (Qt keeps it when it maps the window), asked of the
// window manager while it is.
void SkipTaskBar(const QWidget* window);

}  // namespace qv::win32::x11
