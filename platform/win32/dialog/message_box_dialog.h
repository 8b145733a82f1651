#pragma once
// The message box on screen: a dialog of the layer's own, made from a
// template at run time (icon and text statics, classic push buttons in the
// dialog font), so that Enter, Esc, Tab, the close box and the default button
// behave as in every other dialog.

#include <string>

#include "platform/win32/winuser.h"

namespace qv::win32 {

// Runs the box modally (the owner's window disabled meanwhile); the id of the
// button pressed. Esc, the close box and Alt+F4 answer IDCANCEL where the box
// has a Cancel button and IDOK on a lone OK button; other boxes must be
// answered with a button.
int ShowMessageBoxDialog(HWND owner, const std::string& text, const std::string& caption, UINT type);

}  // namespace qv::win32
