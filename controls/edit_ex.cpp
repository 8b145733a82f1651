/*
 * An edit control whose colours come from its own handler for the reflected WM_CTLCOLOR, and which
 * can take a bold font of its own, a filter that refuses typed characters with a beep, and a
 * context menu loaded from a resource. The background brush must be rebuilt with RecreateBkBrush
 * whenever the background colour changes.
 */
#include "controls/edit_ex.h"

#include <new>

#include "platform/core/bounded_text.h"
#include "platform/win32/menu/menu.h"
#include "platform/win32/system/system.h"

IMPLEMENT_DYNAMIC(CEditEx, CEdit)

BEGIN_MESSAGE_MAP(CEditEx, CEdit)
  ON_WM_CHAR()
  ON_WM_CONTEXTMENU()
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CEditEx::CEditEx() : m_crBk(::GetSysColor(COLOR_WINDOW)), m_crText(::GetSysColor(COLOR_WINDOWTEXT)) {
  m_brBk.CreateSolidBrush(m_crBk);
}

CEditEx::~CEditEx() {
  delete m_pBoldFont;
  m_brBk.DeleteObject();
  DestroyWindow();
}

// Returns nullptr, and throws nothing, when allocation fails.
CEditEx* CEditEx::CreateObject() { return new (std::nothrow) CEditEx; }

void CEditEx::RecreateBkBrush() {
  m_brBk.DeleteObject();
  m_brBk.CreateSolidBrush(m_crBk);
}

// A bold font replaces any earlier one. WM_SETFONT with TRUE repaints the edit in it.
void CEditEx::SetBoldFont(int height, int, int, int) {
  delete m_pBoldFont;
  m_pBoldFont = new CFont;
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_BOLD;
  qv::CopyBoundedText("MS Sans Serif", lf.lfFaceName, sizeof lf.lfFaceName);
  m_pBoldFont->CreateFontIndirect(&lf);
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pBoldFont->GetSafeHandle()), TRUE);
}

void CEditEx::OnChar(UINT ch, UINT, UINT) {
  // A refused character is swallowed, so the edit never sees it. Text that is pasted or set by
  // code arrives without WM_CHAR and is not filtered.
  if (m_pValidator && !m_pValidator->Accept(ch)) {
    ::MessageBeep(0);
    return;
  }
  Default();
}

void CEditEx::OnContextMenu(CWnd*, CPoint point) {
  // With no menu id, or with a resource that fails to load, the edit's own context menu appears.
  if (m_nContextMenuId == 0) {
    Default();
    return;
  }
  CMenu menu;
  if (!menu.LoadMenu(m_nContextMenuId)) {
    Default();
    return;
  }
  // The edit owns the popup, so the menu's commands come back to it.
  if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
  menu.DestroyMenu();
}

HBRUSH CEditEx::CtlColor(CDC* dc, UINT) {
  dc->SetTextColor(m_crText);
  dc->SetBkColor(m_crBk);
  // The returned brush paints the parts of the control that the text does not cover.
  return static_cast<HBRUSH>(m_brBk.GetSafeHandle());
}
