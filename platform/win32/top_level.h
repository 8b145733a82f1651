#pragma once
// How a top-level window's host meets the window manager: Qt's window flags
// and size hints from the window styles, and the show states.

#include <Qt>

#include "platform/win32/winuser.h"

class QWidget;

namespace qv::win32 {

struct WindowObject;

// The frame for a caption, none for a popup; an owned window, framed or not,
// stays above its owner (a Qt dialog, which names its owner's window as its
// transient parent); the minimise and maximise boxes only with their styles.
Qt::WindowFlags TopLevelFlags(DWORD style, bool owned);

// The window manager's hints from the styles (window_manager.h): Motif
// functions and decorations, and min = max size hints only for a window with
// neither WS_THICKFRAME nor WS_MAXIMIZEBOX in the normal state.
void ApplySizeHints(WindowObject& w);

// The host of a top-level window took a size (the window manager, a
// maximise): the window takes it where its styles allow it; a window without
// WS_THICKFRAME in the normal state is put back to the size it keeps.
void TopLevelResized(WindowObject& w);
// The host's state changed (maximised, restored, minimised): the hints follow
// and the size is taken or put back as above.
void TopLevelStateChanged(WindowObject& w, Qt::WindowStates before);
// The program gave the window a size itself (SetWindowPos): in the normal
// state that size is the one it keeps from now on, not the one from before
// a maximise that a restore was to bring back.
void TopLevelSizedByProgram(WindowObject& w);
// The host's size becomes the window's (WM_SIZE where it changed).
void TakeHostSize(WindowObject& w);

// ShowWindow on a shown top-level window. SW_MAXIMIZE takes the window
// manager's maximised state, and without a window manager the screen's
// available area; SW_RESTORE and SW_SHOWNORMAL bring back the size before.
void ShowTopLevel(WindowObject& w, int cmd);

// The window becomes the active one each time it is shown: a modal window
// takes the keyboard, so that its default button answers Enter.
void ActivateOnShow(QWidget* window);

// What a task bar shows of a top-level window, as on Windows: its title,
// as the window's name and as its icon name (kept so whenever the title
// changes), and the stock application icon where the program gives none;
// nothing of an owned window, which has no entry of its own.
void NameInTaskBar(QWidget* window);

// A person clicked or activated `window`, a top-level window disabled while
// a window it owns is modal: that window (or the one it owns in turn) comes
// forward, raised and active, as Windows brings a modal window forward over
// its disabled owner.
void BringModalForward(HWND window);

// A Qt dialog (the file dialog) as Windows shows its own: the dialog font,
// push buttons without icons, the window manager's hints from `style`,
// activated when shown.
void StyleAsWindowsDialog(QWidget* dialog, DWORD style);

}  // namespace qv::win32
