/*
 * Builds and runs the message box: ShowMessageBoxDialog picks the buttons and the default button
 * from the type, BoxTemplate turns them into a template, and DialogBoxIndirectParamA runs it with
 * the Request's address as the WM_INITDIALOG parameter. On WM_INITDIALOG the procedure sets the
 * icon, measures the text, takes its rectangles from LayOutMessageBox, and sizes and centres the
 * box. WM_COMMAND ends the dialog with the pressed button's id. The Request sits on
 * ShowMessageBoxDialog's stack and points at the caller's text, so both must outlive the modal
 * call that uses them.
 */
#include "platform/win32/dialog/message_box_dialog.h"

#include <vector>

#include "platform/win32/application.h"
#include "platform/win32/dialog/dialog_internal.h"
#include "platform/win32/dialog/message_box.h"
#include "platform/win32/dialog/message_box_layout.h"
#include "platform/win32/icon/icon.h"
#include "platform/win32/input/keyboard.h"
#include "platform/win32/standard/button.h"
#include "platform/win32/standard/static.h"
#include "platform/win32/system/system.h"
#include "platform/win32/system/system_metrics.h"

namespace qv::win32 {
namespace {

// Control id of the icon static. It must differ from every button id, since controls are found
// with GetDlgItem by id.
constexpr int kIconId = 20;
constexpr int kTextId = 0xFFFF;

struct BoxButton {
  int id;
  const char* caption;
};

// Buttons left to right for the MB_TYPEMASK part of the type. MB_OK and any unknown kind get a
// lone OK, so the list is never empty.
std::vector<BoxButton> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
  }
}

// A nullptr here means the box gets no icon static at all, which both BoxTemplate and
// WM_INITDIALOG test.
LPCSTR IconNameOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

// MB_DEFBUTTONn names the n-th button; past the last it is the first.
size_t DefaultIndex(UINT type, size_t count) {
  // For example, MB_DEFBUTTON2 (0x100) gives index 1, the second button. On MB_OK, with a count of
  // 1, it falls back to index 0.
  const size_t n = (type & MB_DEFMASK) >> 8;
  return n < count ? n : 0;
}

// Everything the dialog procedure needs, handed over through WM_INITDIALOG's lParam. The text is a
// pointer to the caller's string, not a copy.
struct Request {
  const std::string* text;
  UINT type;
  std::vector<BoxButton> buttons;
  int defaultId;
};

// DT_CALCRECT with DT_WORDBREAK wraps the text at widthLimit and returns the size of the wrapped
// block without drawing. DT_NOPREFIX matches the static's SS_NOPREFIX, so an '&' is measured as it
// will be drawn.
SIZE MeasureText(HFONT font, const std::string& text, int widthLimit) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  RECT r{0, 0, widthLimit, 0};
  DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT);
  SelectObject(dc, old);
  DeleteDC(dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

void Place(HWND control, const RECT& r) {
  SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
}

// Icon, text and buttons where the layout puts them; the box sized to them
// and centred in the work area.
void LayOut(HWND dialog, const Request& request) {
  auto state = DialogStateOf(dialog);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  HWND icon = GetDlgItem(dialog, kIconId);
  RECT iconRect{};
  // Without an icon static, iconRect stays all zero, which LayOutMessageBox reads as no icon.
  if (icon) GetClientRect(icon, &iconRect);
  // The wrap width is 5/8 of the work area's width.
  const SIZE text = MeasureText(state->font, *request.text, MessageBoxTextWidthLimit(work.right - work.left));
  const std::vector<BoxButton>& buttons = request.buttons;
  const MessageBoxLayout l =
      LayOutMessageBox(state->baseUnits, SIZE{iconRect.right, iconRect.bottom}, text, static_cast<int>(buttons.size()));
  if (icon) Place(icon, l.icon);
  Place(GetDlgItem(dialog, kTextId), l.text);
  for (size_t i = 0; i < buttons.size(); ++i) Place(GetDlgItem(dialog, buttons[i].id), l.buttons[i]);
  // The client area is fitted first so that GetWindowRect returns the outer size, frame included,
  // which is what gets centred.
  FitClientArea(dialog, l.client.cx, l.client.cy);
  RECT box{};
  GetWindowRect(dialog, &box);
  const POINT at = CentredIn(work, box.right - box.left, box.bottom - box.top);
  SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

INT_PTR MessageBoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      const auto* request = reinterpret_cast<const Request*>(lParam);
      const LPCSTR iconName = IconNameOf(request->type);
      if (iconName) {
        // The icon is set before LayOut, which reads the icon static's size.
        SendMessage(GetDlgItem(dialog, kIconId), STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, iconName)), 0);
      }
      LayOut(dialog, *request);
      SetFocus(GetDlgItem(dialog, request->defaultId));
      // The beep follows the icon kind; with no icon flag it passes 0.
      MessageBeep(request->type & MB_ICONMASK);
      // Returning FALSE stops the dialog manager from moving the focus off the default button.
      return FALSE;  // the focus is set
    }
    case WM_COMMAND: {
      const int id = LOWORD(static_cast<DWORD>(wParam));
      // Esc and the close box: Cancel where there is one, OK on a lone OK
      // button; any other box waits for a button.
      if (id == IDCANCEL && !GetDlgItem(dialog, IDCANCEL)) {
        if (GetDlgItem(dialog, IDOK)) EndDialog(dialog, IDOK);
        return TRUE;
      }
      // Ids that name no control here are ignored rather than ending the box.
      if (GetDlgItem(dialog, id)) EndDialog(dialog, id);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// The controls in tab order: the buttons first, as only they take the focus.
DialogTemplate BoxTemplate(const std::string& caption, const Request& request) {
  DialogTemplate t;
  // The template keeps only this pointer, so the caption string must outlive the dialog call.
  t.caption = caption.c_str();
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_NOIDLEMSG;
  t.fontFace = "MS Shell Dlg";
  t.pointSize = 8;
  // A first size that holds the frame; WM_INITDIALOG fits the box to its contents.
  t.cx = 200;
  t.cy = 100;
  bool first = true;
  for (const BoxButton& b : request.buttons) {
    const DWORD push = b.id == request.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // WS_GROUP on the first button starts the group that the arrow keys move through, and each
    // static after it opens its own group.
    t.items.push_back({b.id, WC_BUTTON, b.caption, push | WS_TABSTOP | WS_VISIBLE | (first ? WS_GROUP : 0u)});
    first = false;
  }
  if (IconNameOf(request.type)) t.items.push_back({kIconId, WC_STATIC, "", SS_ICON | WS_VISIBLE | WS_GROUP});
  t.items.push_back({kTextId, WC_STATIC, request.text->c_str(), SS_LEFT | SS_NOPREFIX | WS_VISIBLE | WS_GROUP});
  return t;
}

}  // namespace

int ShowMessageBoxDialog(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  qv::Application();
  Request request{&text, type, ButtonsOf(type), 0};
  request.defaultId = request.buttons[DefaultIndex(type, request.buttons.size())].id;
  const INT_PTR result = DialogBoxIndirectParamA(BoxTemplate(caption, request), owner, MessageBoxProc,
                                                 reinterpret_cast<LPARAM>(&request));
  // 0 when the box could not be made, as on Windows.
  return result > 0 ? static_cast<int>(result) : 0;
}

}  // namespace qv::win32
