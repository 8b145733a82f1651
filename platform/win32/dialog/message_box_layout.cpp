/*
 * Computes the message box's pixel rectangles from dialog-unit constants scaled by the font's base
 * units; it touches no window.
 */
#include "platform/win32/dialog/message_box_layout.h"

#include <algorithm>

#include "platform/win32/dialog/dialog_internal.h"

namespace qv::win32 {
namespace {

// Dialog units.
constexpr int kMargin = 7;
constexpr int kIconToText = 7;
constexpr int kAboveButtons = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;

}  // namespace

MessageBoxLayout LayOutMessageBox(SIZE base, SIZE icon, SIZE text, int buttonCount) {
  MessageBoxLayout l;
  const int marginX = DluAcross(base, kMargin);
  const int marginY = DluDown(base, kMargin);
  const bool hasIcon = icon.cx > 0 && icon.cy > 0;
  if (hasIcon) l.icon = RECT{marginX, marginY, marginX + icon.cx, marginY + icon.cy};
  const int textX = hasIcon ? l.icon.right + DluAcross(base, kIconToText) : marginX;
  // For example, a 32-pixel icon beside a 16-pixel text puts the text at marginY + 8, centred on
  // the icon.
  const int textY = hasIcon && text.cy < icon.cy ? marginY + (icon.cy - text.cy) / 2 : marginY;
  l.text = RECT{textX, textY, textX + text.cx, textY + text.cy};

  const int buttonWidth = DluAcross(base, kButtonWidth);
  const int buttonHeight = DluDown(base, kButtonHeight);
  const int gap = DluAcross(base, kButtonGap);
  const int row = buttonCount * buttonWidth + std::max(0, buttonCount - 1) * gap;
  // The box is wide enough for the text plus a right margin, or for the button row plus both
  // margins, whichever is larger.
  l.client.cx = std::max(l.text.right + marginX, row + 2 * marginX);
  // The buttons go below whichever of the text and the icon ends lower.
  const int buttonsY = std::max(l.text.bottom, hasIcon ? l.icon.bottom : 0) + DluDown(base, kAboveButtons);
  int x = (l.client.cx - row) / 2;
  for (int i = 0; i < buttonCount; ++i, x += buttonWidth + gap)
    l.buttons.push_back(RECT{x, buttonsY, x + buttonWidth, buttonsY + buttonHeight});
  l.client.cy = buttonsY + buttonHeight + marginY;
  return l;
}

// For example, a work area 1920 pixels wide gives a limit of 1200.
int MessageBoxTextWidthLimit(int workAreaWidth) { return workAreaWidth * 5 / 8; }

}  // namespace qv::win32
