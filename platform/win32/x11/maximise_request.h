#pragma once
// The maximised state that the program asked for, asked again of a window
// manager that granted it only in part. Some window managers (Window Maker
// among them) take only one half of the maximised state that a window
// carries when it is mapped, so that a window shown maximised opens at its
// own size. Once the window is mapped and the window manager has settled,
// the layer reads back what it granted; a window that is not maximised over
// the work area is asked for again as a pager asks (the _NET_WM_STATE client
// message to the root: add both halves, from a pager), at most
// kMostMaximiseRequests times, with nothing logged.
//
// The layer never fights a person: asking ends for good once the window is
// maximised, when the program asks for another state, when the window is
// hidden, and when a half that was granted is taken away again or the
// window is moved or resized without a change of its state (the person's
// restore, move or resize through the window manager).

class QWidget;

namespace qv::win32 {

constexpr int kMostMaximiseRequests = 3;

// The program shows `window` maximised (a window manager runs).
void EnsureMaximised(QWidget* window);
// The program asks for another state: the window is asked for no more.
void StopEnsuringMaximised(QWidget* window);

}  // namespace qv::win32
