#pragma once
// A person's mouse on a control of the layer and on the pixels round it. Each
// gesture goes to the QWindow of the control's top-level window, as the
// display server hands input to Qt, so that Qt gives it to whichever widget
// lies under the point (the control's Qt widget, its host where the widget
// does not reach, or a neighbour); what reached the control's window
// procedure is counted.

#include <QPoint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/win32/winuser.h"

class QTimer;

namespace qv::testing {

enum class Gesture { kLeftClick, kDoubleClick, kRightClick, kLeftDrag, kWheel };

// What one gesture made of a control: the mouse messages that reached its
// window procedure, and whether its drop-down list opened.
struct MouseOutcome {
  int leftDown = 0;
  int leftUp = 0;
  int leftDouble = 0;
  int rightDown = 0;
  int rightUp = 0;
  int moves = 0;
  int contextMenus = 0;
  bool listOpened = false;
  bool operator==(const MouseOutcome&) const = default;
};
void PrintTo(const MouseOutcome& o, std::ostream* out);
void PrintTo(Gesture g, std::ostream* out);

// Every pixel row from three above the control's window to three below it,
// at its text (6 pixels in from the left) and at its right end (5 pixels in:
// a combo box's arrow, a list box's scroll bar); window coordinates.
std::vector<QPoint> EdgeRows(HWND control);

// The gesture at a point in the control's window coordinates (outside the
// window it lands on what lies there), after the pointer moved there. A list
// that it opened is closed again.
MouseOutcome Perform(HWND control, QPoint at, Gesture gesture);

// What a Windows control makes of the gesture. Inside its client area each
// press, release and double click reaches it once, and the right button's
// release asks it for the context menu; outside its window nothing reaches
// it. A drop-down list box opens its list on a press anywhere in its face, a
// drop-down combo box only on its arrow, within the 3D edge. On its
// non-client parts (a border, a list box's scroll bar) Windows sends the
// non-client messages, which the layer does not have: there each message
// may come at most once, and no list opens. Nothing is pinned where the rest
// of the gesture lands on the list that its first press opened.
struct Expected {
  MouseOutcome outcome;
  bool exact = true;  // else each count at most as given
};
std::optional<Expected> WindowsOutcome(HWND control, QPoint at, Gesture gesture);

// Each gesture at each point of EdgeRows, compared with WindowsOutcome.
void ExpectWindowsOutcomes(HWND control, const std::vector<Gesture>& gestures);

// While it lives, a menu that pops up (an edit's own) is closed at once, as
// a person's Esc closes it.
class DismissMenus {
 public:
  DismissMenus();
  ~DismissMenus();
  DismissMenus(const DismissMenus&) = delete;
  DismissMenus& operator=(const DismissMenus&) = delete;

 private:
  std::unique_ptr<QTimer> timer_;
};

// Counts the messages that reach a window's procedure (below its message
// map, where the default processing goes on) while the counter lives.
class MessageCounter {
 public:
  explicit MessageCounter(HWND hwnd);
  ~MessageCounter();
  MessageCounter(const MessageCounter&) = delete;
  MessageCounter& operator=(const MessageCounter&) = delete;

  int Of(UINT msg) const;
  // The mouse messages as an outcome (listOpened left false).
  MouseOutcome Mouse() const;

 private:
  static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  HWND hwnd_;
  WNDPROC previous_;
  std::map<UINT, int> seen_;
};

}  // namespace qv::testing
