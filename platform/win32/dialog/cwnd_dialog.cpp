// The members of CWnd that belong to dialogs and controls: reflection,
// focus, fonts, dialog items, message boxes.

#include <vector>

#include "platform/win32/cwnd.h"
#include "platform/win32/dialog/dialog.h"
#include "platform/win32/dialog/message_box.h"
#include "platform/win32/input/keyboard.h"
#include "platform/win32/menu/menu.h"
#include "platform/win32/window_object.h"

namespace {

// The control that a notification message comes from, nullptr for none.
HWND SenderOf(UINT msg, WPARAM, LPARAM lParam) {
  // For every WM_CTLCOLOR message, as for the scroll messages, lParam is the control's handle.
  if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) return reinterpret_cast<HWND>(lParam);
  if (msg == WM_HSCROLL || msg == WM_VSCROLL) return reinterpret_cast<HWND>(lParam);
  // WM_MEASUREITEM carries no handle, so it gets nullptr here and ReflectToChild never reflects
  // it.
  if (msg == WM_DRAWITEM && lParam) return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
  return nullptr;
}

}  // namespace

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Sends msg to this control's own map as WM_REFLECT_BASE plus the message; TRUE means the control
// took it and *result holds what the parent should answer.
BOOL CWnd::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT r = 0;
  if (msg == WM_COMMAND) {
    // ON_CONTROL_REFLECT answers TRUE; ON_CONTROL_REFLECT_EX what its handler says.
    if (!OnWndMsg(WM_REFLECT_BASE + WM_COMMAND, wParam, lParam, &r) || !r) return FALSE;
    if (result) *result = 0;
    return TRUE;
  }
  if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
    // The type is the offset from WM_CTLCOLORMSGBOX: WM_CTLCOLORMSGBOX gives 0 and
    // WM_CTLCOLORSTATIC gives 6.
    AFX_CTLCOLOR cc{m_hWnd, reinterpret_cast<HDC>(wParam), msg - WM_CTLCOLORMSGBOX};
    // A null brush leaves the colours to the parent.
    if (!OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&cc), &r) || !r) return FALSE;
    if (result) *result = r;
    return TRUE;
  }
  if (msg == WM_DRAWITEM || msg == WM_MEASUREITEM || msg == WM_HSCROLL || msg == WM_VSCROLL) {
    // For these the control's answer goes back whatever it is, zero included.
    if (!OnWndMsg(WM_REFLECT_BASE + msg, wParam, lParam, &r)) return FALSE;
    if (result) *result = r;
    return TRUE;
  }
  return FALSE;
}

BOOL CWnd::ReflectToChild(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  HWND sender = SenderOf(msg, wParam, lParam);
  // Only a control with a permanent object has a map to reflect to, and a window never reflects to
  // itself.
  CWnd* child = sender ? FromHandlePermanent(sender) : nullptr;
  return child && child != this ? child->OnChildNotify(msg, wParam, lParam, result) : FALSE;
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* control, UINT) {
  LRESULT r = 0;
  // Reflects the message now being handled (m_current) as it came. A control object that is not
  // the permanent one for its handle, or this window itself, falls through to Default.
  if (control && FromHandlePermanent(control->m_hWnd) == control && control != this &&
      control->OnChildNotify(m_current.message, m_current.wParam, m_current.lParam, &r))
    return reinterpret_cast<HBRUSH>(r);
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
  // A menu entry goes to the CMenu attached to its menu.
  if (qv::win32::DispatchMenuOwnerDraw(WM_DRAWITEM, reinterpret_cast<LPARAM>(dis))) return;
  LRESULT r = 0;
  // A null dis skips reflection and leaves only Default.
  CWnd* child = dis ? FromHandlePermanent(dis->hwndItem) : nullptr;
  if (child && child != this && child->OnChildNotify(m_current.message, m_current.wParam, m_current.lParam, &r)) return;
  Default();
}

CWnd* CWnd::GetTopLevelParent() const {
  // GA_ROOT gives the window itself when it is already top-level.
  HWND top = ::GetAncestor(m_hWnd, GA_ROOT);
  return top ? FromHandle(top) : nullptr;
}

CWnd* CWnd::SetFocus() {
  // The window that had the focus before, nullptr when none had it.
  HWND old = ::SetFocus(m_hWnd);
  return old ? FromHandle(old) : nullptr;
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
  ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
  // With a null control, forward gives the first tab stop and backward the last.
  HWND next = ::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous);
  return next ? FromHandle(next) : nullptr;
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
  // Without a caption the application's name is used.
  return ::MessageBoxA(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}
