#pragma once
// Where a message box puts its icon, its text and its buttons, in pixels of
// its client area, from the dialog font's base units as Windows' own box
// measures them: margins of 7 dialog units, the icon at the top left with the
// text beside it (a text shorter than the icon centred on it), and a row of
// 50 x 14-unit push buttons 4 units apart, centred below both.

#include <vector>

#include "platform/win32/winuser.h"

namespace qv::win32 {

struct MessageBoxLayout {
  SIZE client{0, 0};
  RECT icon{0, 0, 0, 0};  // empty without an icon
  RECT text{0, 0, 0, 0};
  std::vector<RECT> buttons;  // left to right
};

// `icon` {0, 0} for a box without one; `text` the size that DrawText's
// DT_CALCRECT gives the text within MessageBoxTextWidthLimit.
MessageBoxLayout LayOutMessageBox(SIZE baseUnits, SIZE icon, SIZE text, int buttonCount);

// The widest a line of text may grow before it wraps, for a work area that
// wide.
int MessageBoxTextWidthLimit(int workAreaWidth);

}  // namespace qv::win32
