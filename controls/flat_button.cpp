/*
 * A button that draws itself. PreSubclassWindow records whether it was a check box or a default
 * button and makes it owner-drawn, and BM_SETSTYLE keeps it that way. Mouse, focus, activation and
 * enable messages set or clear the hover flag, and that flag is what a flat button draws from.
 * DrawItem reads the pressed, focused and disabled state from the draw request, then paints the
 * background (colour table or a cached copy of the parent), the border, an icon or masked bitmap,
 * the caption and a focus rectangle. A click toggles a check box, shows the popup menu and posts
 * its command, or opens the URL.
 */
#include "controls/flat_button.h"

#include "platform/win32/input/keyboard.h"
#include "platform/win32/input/mouse.h"
#include "platform/win32/system/system.h"
#include "platform/win32/window_state_messages.h"
#include "platform/win32/window_tree.h"

namespace {

// The style bits that hold the button's type; they are swapped for BS_OWNERDRAW.
constexpr UINT kTypeMask = 0x1F;

}  // namespace

BEGIN_MESSAGE_MAP(CFlatButton, CButton)
  ON_WM_SETCURSOR()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
  ON_WM_SYSCOLORCHANGE()
  ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
  ON_WM_ACTIVATE()
  ON_WM_ENABLE()
  ON_WM_CANCELMODE()
  ON_WM_GETDLGCODE()
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_MENUCHAR()
  ON_WM_MEASUREITEM()
  ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_MESSAGE(BM_SETCHECK, OnSetCheck)
  ON_MESSAGE(BM_GETCHECK, OnGetCheck)
END_MESSAGE_MAP()

CFlatButton::CFlatButton() {
  // Every state starts in the system button colours, so until SetColorScheme the states look
  // alike.
  m_crColors[kBackActive] = ::GetSysColor(COLOR_BTNFACE);
  m_crColors[kTextActive] = ::GetSysColor(COLOR_BTNTEXT);
  m_crColors[kBackNormal] = ::GetSysColor(COLOR_BTNFACE);
  m_crColors[kTextNormal] = ::GetSysColor(COLOR_BTNTEXT);
  m_crColors[kBackFocused] = ::GetSysColor(COLOR_BTNFACE);
  m_crColors[kTextFocused] = ::GetSysColor(COLOR_BTNTEXT);
}

CFlatButton::~CFlatButton() {
  // The old bitmap is put back into the background DC before that DC and its bitmap are destroyed.
  // The icons, bitmaps, masks and cursor handed to the button are destroyed here, because the
  // button owns them.
  if (m_dcBk.GetSafeHdc() && m_pbmpOldBk) m_dcBk.SelectObject(m_pbmpOldBk);
  ReleaseImages(TRUE);
  if (m_hCursor) ::DestroyCursor(m_hCursor);
  if (m_menuPopup.m_hMenu) m_menuPopup.DestroyMenuAndItems();
  DestroyWindow();
}

void CFlatButton::SetColorScheme() {
  const struct {
    int index;
    COLORREF colour;
  } scheme[] = {{kBackNormal, 0x4F5554}, {kBackActive, 0x99CC33}, {kTextActive, 0x000000},
                {kTextNormal, 0xFFFFFF}, {kBackFocused, 0x000000}, {kTextFocused, 0xFFFFFF}};
  for (const auto& s : scheme) {
    m_crColors[s.index] = s.colour;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
  }
  // Align 1 places the image above the caption.
  m_byAlign = 1;
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CFlatButton::SetFlat(BOOL flat, BOOL repaint) {
  m_bIsFlat = flat;
  if (repaint) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CFlatButton::SetAlign(BYTE align, BOOL repaint) {
  m_byAlign = align;
  if (repaint) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CFlatButton::SetTransparent(BOOL repaint) {
  // Transparency can only be turned on. The parent's pixels are copied at the first paint.
  m_bDrawTransparent = TRUE;
  if (repaint) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CFlatButton::ReleaseImages(BOOL destroy) {
  for (IconImage& icon : m_csIcons) {
    if (destroy && icon.hIcon) ::DestroyIcon(icon.hIcon);
    // With destroy FALSE the handles are only forgotten, and the caller keeps them.
    icon = IconImage{};
  }
  for (BitmapImage& bitmap : m_csBitmaps) {
    if (destroy) {
      if (bitmap.hBitmap) ::DeleteObject(bitmap.hBitmap);
      if (bitmap.hMask) ::DeleteObject(bitmap.hMask);
    }
    bitmap = BitmapImage{};
  }
}

void CFlatButton::SetIcon(HICON in, HICON out) {
  ReleaseImages(TRUE);
  HICON icons[2] = {in, out};
  for (int i = 0; i < 2; ++i) {
    ICONINFO info{};
    // GetIconInfo makes copies of the icon's bitmaps; the caller must delete them, which is done
    // once the size has been read.
    if (!icons[i] || !::GetIconInfo(icons[i], &info)) continue;
    BITMAP bm{};
    ::GetObject(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
    m_csIcons[i] = IconImage{icons[i], static_cast<DWORD>(bm.bmWidth),
                             static_cast<DWORD>(info.hbmColor ? bm.bmHeight : bm.bmHeight / 2)};
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
  }
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

namespace {

// A 1-bit mask with 1 where the bitmap has the transparent colour, and the
// bitmap with black there, so that mask SRCAND then bitmap SRCPAINT draws it.
HBITMAP MakeMask(HBITMAP bitmap, COLORREF transparent) {
  BITMAP bm{};
  if (!::GetObject(bitmap, sizeof(bm), &bm)) return nullptr;
  HBITMAP mask = ::CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr);
  HDC src = ::CreateCompatibleDC(nullptr);
  HDC dst = ::CreateCompatibleDC(nullptr);
  HGDIOBJ oldSrc = ::SelectObject(src, bitmap);
  HGDIOBJ oldDst = ::SelectObject(dst, mask);
  ::SetBkColor(src, transparent);
  ::BitBlt(dst, 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
  // Mask bits 1 become the bitmap DC's background (black), 0 its text colour.
  ::SetTextColor(src, 0xFFFFFF);
  ::SetBkColor(src, 0x000000);
  ::BitBlt(src, 0, 0, bm.bmWidth, bm.bmHeight, dst, 0, 0, SRCAND);
  ::SelectObject(src, oldSrc);
  ::SelectObject(dst, oldDst);
  ::DeleteDC(src);
  ::DeleteDC(dst);
  return mask;
}

}  // namespace

void CFlatButton::SetBitmaps(HBITMAP in, COLORREF transparentIn, HBITMAP out, COLORREF transparentOut) {
  ReleaseImages(TRUE);
  const HBITMAP bitmaps[2] = {in, out};
  const COLORREF keys[2] = {transparentIn, transparentOut};
  for (int i = 0; i < 2; ++i) {
    BITMAP bm{};
    if (!bitmaps[i] || !::GetObject(bitmaps[i], sizeof(bm), &bm)) continue;
    // MakeMask blackens the key colour inside the caller's bitmap itself. The bitmap and its mask
    // now belong to the button.
    m_csBitmaps[i] = BitmapImage{bitmaps[i], static_cast<DWORD>(bm.bmWidth), static_cast<DWORD>(bm.bmHeight),
                                 MakeMask(bitmaps[i], keys[i])};
  }
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CFlatButton::SetMenu(UINT menuId, HWND target) {
  // A menu id of 0 only removes the menu. The target window is where the chosen command is posted.
  if (m_menuPopup.m_hMenu) m_menuPopup.DestroyMenuAndItems();
  m_hParentWndMenu = target;
  if (menuId) m_menuPopup.LoadMenuById(menuId);
}

void CFlatButton::SetButtonCursor(HCURSOR cursor) {
  // The cursor passed in becomes the button's, and the next call or the destructor destroys it.
  if (m_hCursor) ::DestroyCursor(m_hCursor);
  m_hCursor = cursor;
}

void CFlatButton::SetTooltipText(const char* text, BOOL activate) {
  if (!text || !m_hWnd) return;
  if (!m_ToolTip.m_hWnd) {
    if (!m_ToolTip.Create(this, 0)) return;
    m_ToolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 400);
  }
  // There is one tool, id 1. Its rectangle is the client area at the time the tool is first added,
  // and later calls change only its text.
  if (m_ToolTip.GetToolCount() == 0) {
    CRect client;
    GetClientRect(&client);
    m_ToolTip.AddTool(this, text, &client, 1);
  }
  m_ToolTip.UpdateTipText(text, this, 1);
  m_ToolTip.Activate(activate);
}

void CFlatButton::PreSubclassWindow() {
  // The original type is read before it is replaced with BS_OWNERDRAW, which wipes it out.
  const UINT style = GetStyle() & 0xFFFF;
  if (style & 0x2) m_bIsCheckBox = TRUE;
  if ((style & kTypeMask) == BS_DEFPUSHBUTTON) m_bIsDefault = TRUE;
  ModifyStyle(kTypeMask, BS_OWNERDRAW, SWP_FRAMECHANGED);
  CButton::PreSubclassWindow();
}

BOOL CFlatButton::PreTranslateMessage(MSG* msg) {
  // The tooltip is created here, turned off, if SetTooltipText has not made it already. Every
  // message is relayed to it so that it can show on hover.
  if (!m_ToolTip.m_hWnd && m_ToolTip.Create(this, 0)) {
    m_ToolTip.SendMessage(TTM_ACTIVATE, FALSE, 0);
    m_ToolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 400);
  }
  if (m_ToolTip.m_hWnd) m_ToolTip.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
  return CButton::PreTranslateMessage(msg);
}

LRESULT CFlatButton::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // A double click is a second click.
  if (msg == WM_LBUTTONDBLCLK) msg = WM_LBUTTONDOWN;
  return CButton::DefWindowProc(msg, wParam, lParam);
}

void CFlatButton::CancelHover() {
  // Only flat buttons track hover, so the others never have the flag to clear.
  if (!m_bIsFlat || !m_bMouseOnButton) return;
  m_bMouseOnButton = FALSE;
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CFlatButton::OnSetCursor(CWnd*, UINT, UINT) {
  if (!m_hCursor) return static_cast<BOOL>(Default());
  ::SetCursor(m_hCursor);
  return TRUE;
}

void CFlatButton::OnKillFocus(CWnd*) {
  Default();
  CancelHover();
}

void CFlatButton::OnMouseMove(UINT flags, CPoint point) {
  Default();
  POINT screen = point;
  ClientToScreen(&screen);
  // WindowFromPoint makes a window lying over the button count as the mouse being off it.
  const HWND under = ::WindowFromPoint(screen);
  // A drag never starts a hover.
  if ((flags & MK_LBUTTON) && !m_bMouseOnButton) return;
  if (!m_bIsFlat) return;
  // Hover needs an active window unless m_bAlwaysTrack is set.
  const bool active = m_bAlwaysTrack || ::GetActiveWindow() != nullptr;
  if (under == m_hWnd && active) {
    if (m_bMouseOnButton) return;
    m_bMouseOnButton = TRUE;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    // Leave tracking is asked for once each time the mouse comes onto the button. WM_MOUSELEAVE
    // then ends the hover in OnMouseLeave.
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::_TrackMouseEvent(&tme);
  } else {
    CancelHover();
  }
}

void CFlatButton::OnSysColorChange() {
  Default();
  // Captured again at the next paint.
  if (m_dcBk.GetSafeHdc() && m_pbmpOldBk) m_dcBk.SelectObject(m_pbmpOldBk);
  m_pbmpOldBk = nullptr;
  m_dcBk.DeleteDC();
  m_bmpBk.DeleteObject();
}

// Every branch returns FALSE, so the reflected BN_CLICKED still reaches the parent.
BOOL CFlatButton::OnClicked() {
  SetFocus();
  if (m_bIsCheckBox) {
    // A check box toggles between 0 and 1 here; BM_SETCHECK also maps indeterminate to 1.
    m_nCheck = !m_nCheck;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return FALSE;
  }
  if (m_menuPopup.m_hMenu) {
    CRect window;
    GetWindowRect(&window);
    // While the menu is open, m_bMenuDisplayed keeps the button drawn pressed.
    m_bMenuDisplayed = TRUE;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    const HMENU sub = ::GetSubMenu(m_menuPopup.m_hMenu, 0);
    // TPM_RETURNCMD returns the chosen id, or 0 if the menu was dismissed, so nothing is posted
    // when nothing was chosen.
    const UINT command = static_cast<UINT>(::TrackPopupMenu(sub, TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD,
                                                             window.left, window.bottom, 0, m_hWnd, nullptr));
    m_bMenuDisplayed = FALSE;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    if (command) ::PostMessage(m_hParentWndMenu, WM_COMMAND, LOWORD(command), 0);
    return FALSE;
  }
  if (m_szURL[0]) {
    SHELLEXECUTEINFOA info{};
    info.cbSize = 60;
    // SEE_MASK_FLAG_NO_UI means a URL that fails to open shows no error box.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "open";
    info.lpFile = m_szURL;
    info.nShow = SW_SHOWMAXIMIZED;
    ::ShellExecuteExA(&info);
  }
  return FALSE;
}

void CFlatButton::OnActivate(UINT state, CWnd*, BOOL) {
  Default();
  if (state == WA_INACTIVE) CancelHover();
}

void CFlatButton::OnEnable(BOOL enable) {
  Default();
  if (!enable) {
    // The focus leaves a disabled button, wherever it was.
    CWnd* parent = GetParent();
    if (parent) {
      // The focus moves to the next tab stop, or to the parent if there is none.
      CWnd* next = parent->GetNextDlgTabItem(this, FALSE);
      if (next)
        next->SetFocus();
      else
        parent->SetFocus();
    }
  }
  CancelHover();
}

void CFlatButton::OnCancelMode() {
  Default();
  CancelHover();
}

UINT CFlatButton::OnGetDlgCode() {
  const UINT code = static_cast<UINT>(Default());
  // The dialog manager reads these flags to find out which button is the default.
  return code | (m_bIsDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

// A null brush leaves everything to DrawItem.
HBRUSH CFlatButton::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)); }

LRESULT CFlatButton::OnMenuChar(UINT ch, UINT flags, CMenu* menu) {
  if (menu && COwnerDrawMenu::IsKnownSubMenu(menu->m_hMenu))
    return COwnerDrawMenu::MatchMenuChar(ch, flags, menu);
  return Default();
}

void CFlatButton::OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis) {
  if (mis && mis->CtlType == ODT_MENU) {
    // The item id is tried as a menu handle. Only a sub-menu that COwnerDrawMenu knows is measured
    // by the popup; everything else goes to the button's base class.
    const HMENU menu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(mis->itemID));
    if (::IsMenu(menu) && COwnerDrawMenu::IsKnownSubMenu(menu)) {
      m_menuPopup.MeasureItem(mis);
      return;
    }
  }
  CButton::OnMeasureItem(id, mis);
}

LRESULT CFlatButton::OnSetStyle(WPARAM wParam, LPARAM lParam) {
  const UINT type = static_cast<UINT>(wParam) & kTypeMask;
  // Only push-button types change the default flag; any other type leaves it as it was.
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) m_bIsDefault = type == BS_DEFPUSHBUTTON;
  // The button stays owner-drawn when the dialog moves the default button.
  return DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(kTypeMask)) | BS_OWNERDRAW, lParam);
}

LRESULT CFlatButton::OnMouseLeave(WPARAM, LPARAM) {
  CancelHover();
  return 0;
}

LRESULT CFlatButton::OnSetCheck(WPARAM wParam, LPARAM) {
  if (!m_bIsCheckBox) return 0;
  // Indeterminate counts as checked. A button that is not a check box ignores the message.
  m_nCheck = wParam == BST_CHECKED || wParam == BST_INDETERMINATE ? 1 : 0;
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return 0;
}

LRESULT CFlatButton::OnGetCheck(WPARAM, LPARAM) { return m_nCheck; }

DWORD CFlatButton::PaintBackground(CDC* dc, const CRect* rect) {
  // Hover or press picks the active colour; otherwise focus picks the focused colour, and the
  // normal colour is the fallback.
  const int index = m_bMouseOnButton || m_bIsPressed ? kBackActive : m_bIsFocused ? kBackFocused : kBackNormal;
  CBrush brush(m_crColors[index]);
  dc->FillRect(rect, &brush);
  return 0;
}

DWORD CFlatButton::PaintBorder(CDC* dc, const CRect* rect) {
  // Pressed draws a sunken edge, otherwise a raised one.
  if (m_bIsPressed)
    dc->Draw3dRect(rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHILIGHT));
  else
    dc->Draw3dRect(rect, ::GetSysColor(COLOR_BTNHILIGHT), ::GetSysColor(COLOR_BTNSHADOW));
  return 0;
}

void CFlatButton::CaptureParentBackground(CDC* dc) {
  CWnd* parent = GetParent();
  if (!parent) return;
  CClientDC parentDC(parent);
  CRect client, window;
  GetClientRect(&client);
  GetWindowRect(&window);
  // The button's window rectangle, in the parent's coordinates, is the part of the parent that
  // gets copied.
  parent->ScreenToClient(&window);
  // The copy is taken once and reused at every paint, until OnSysColorChange throws it away. If
  // the bitmap cannot be made, nothing is drawn and the next paint tries again.
  if (!m_dcBk.GetSafeHdc()) {
    m_dcBk.CreateCompatibleDC(&parentDC);
    if (!m_bmpBk.CreateCompatibleBitmap(&parentDC, client.Width(), client.Height())) {
      m_dcBk.DeleteDC();
      return;
    }
    m_pbmpOldBk = m_dcBk.SelectObject(&m_bmpBk);
    m_dcBk.BitBlt(0, 0, client.Width(), client.Height(), &parentDC, window.left, window.top, SRCCOPY);
  }
  dc->BitBlt(0, 0, client.Width(), client.Height(), &m_dcBk, 0, 0, SRCCOPY);
}

int CFlatButton::ImageIndex(bool haveSecond) const {
  // The second image shows when there is one, the button is not pressed, and either it is a check
  // box or the mouse is off it. So a flat push button shows image 0 under the mouse and image 1
  // away from it.
  return haveSecond && !m_bIsPressed && (m_bIsCheckBox || !m_bMouseOnButton) ? 1 : 0;
}

void CFlatButton::CalcImageRect(BOOL hasCaption, const RECT* item, CRect* caption, BOOL pressed, DWORD width,
                                DWORD height, CRect* image) const {
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  CRect r(item);
  const int itemWidth = r.Width(), itemHeight = r.Height();
  // Align 0 puts the image left of the caption, 1 above it and 2 to its right. For example, align
  // 0 with a 100×30 item and a 16×16 image: the image goes at left + 3 and top + 7, and the
  // caption's left moves in by 19.
  switch (m_byAlign) {
    case 0:
      if (hasCaption) {
        r.left += 3;
        caption->left += w + 3;
      } else {
        r.left += (itemWidth - w) / 2;
      }
      r.top += (itemHeight - h) / 2;
      break;
    case 1:
      r.left += (itemWidth - w) / 2;
      if (hasCaption) {
        // Align 1 sets the top to 3 itself, not 3 below the item's top.
        r.top = 3;
        caption->top += h;
      } else {
        r.top += (itemHeight - h) / 2;
      }
      break;
    case 2:
      if (hasCaption) {
        // For example, a 0..100 caption with a 16-wide image becomes 3..81, and the image sits 19
        // pixels from the client area's right edge. Without a caption the image is centred across
        // but keeps the item's top.
        caption->right = caption->right - caption->left - w - 3;
        caption->left = 3;
        CRect client;
        GetClientRect(&client);
        r.left = client.Width() - w - 3;
        r.top += (itemHeight - h) / 2;
      } else {
        r.left += (itemWidth - w) / 2;
      }
      break;
    default:
      break;
  }
  // A pressed push button moves its image one pixel down and right; a check box does not.
  if (pressed && !m_bIsCheckBox) r.OffsetRect(1, 1);
  image->SetRect(r.left, r.top, r.left + w, r.top + h);
}

void CFlatButton::DrawIconImage(CDC* dc, BOOL hasCaption, const RECT* item, CRect* caption, BOOL pressed,
                                BOOL disabled) {
  const IconImage& icon = m_csIcons[ImageIndex(m_csIcons[1].hIcon != nullptr)];
  CRect place;
  CalcImageRect(hasCaption, item, caption, pressed, icon.width, icon.height, &place);
  ::DrawStateA(*dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon.hIcon), 0, place.left, place.top,
               place.Width(), place.Height(), DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));
}

void CFlatButton::DrawBitmapImage(CDC* dc, BOOL hasCaption, const RECT* item, CRect* caption, BOOL pressed,
                                  BOOL disabled) {
  const BitmapImage& bitmap = m_csBitmaps[ImageIndex(m_csBitmaps[1].hBitmap != nullptr)];
  CRect place;
  CalcImageRect(hasCaption, item, caption, pressed, bitmap.width, bitmap.height, &place);
  const int w = place.Width(), h = place.Height();
  CDC src;
  src.CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(src, bitmap.hMask);
  // A disabled bitmap with m_bGreyDisabled is first put together on white with mask and image, so
  // that DrawState can emboss it as one picture.
  if (disabled && m_bGreyDisabled) {
    // Composed on white first, then drawn embossed.
    CDC composed;
    composed.CreateCompatibleDC(dc);
    CBitmap picture;
    picture.CreateCompatibleBitmap(dc, w, h);
    CBitmap* oldPicture = composed.SelectObject(&picture);
    composed.FillSolidRect(0, 0, w, h, 0xFFFFFF);
    composed.BitBlt(0, 0, w, h, &src, 0, 0, SRCAND);
    ::SelectObject(src, bitmap.hBitmap);
    composed.BitBlt(0, 0, w, h, &src, 0, 0, SRCPAINT);
    composed.SelectObject(oldPicture);
    ::DrawStateA(*dc, nullptr, nullptr, reinterpret_cast<LPARAM>(picture.GetSafeHandle()), 0, place.left,
                 place.top, w, h, DST_BITMAP | DSS_DISABLED);
  } else {
    // The mask ANDs the transparent area through and blackens the rest, and the bitmap, which is
    // black where it is transparent, is then ORed in on top.
    dc->BitBlt(place.left, place.top, w, h, &src, 0, 0, SRCAND);
    ::SelectObject(src, bitmap.hBitmap);
    dc->BitBlt(place.left, place.top, w, h, &src, 0, 0, SRCPAINT);
  }
  ::SelectObject(src, old);
}

void CFlatButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  // A check box is drawn pressed while it is checked; a push button is drawn pressed while its
  // menu is open.
  m_bIsPressed = m_bIsCheckBox ? ((dis->itemState & ODS_SELECTED) || m_nCheck == 1)
                               : ((dis->itemState & ODS_SELECTED) || (m_bMenuDisplayed && m_menuPopup.m_hMenu));
  m_bIsFocused = (dis->itemState & ODS_FOCUS) != 0;
  m_bIsDisabled = (dis->itemState & ODS_DISABLED) != 0;

  CRect item = dis->rcItem;
  dc->SetBkMode(TRANSPARENT);
  // A raised button that has the focus, or is the default, gets a black frame, and everything
  // after is drawn one pixel inside it.
  if (!m_bIsFlat && (m_bIsFocused || m_bIsDefault)) {
    CBrush black(RGB(0, 0, 0));
    dc->FrameRect(&item, &black);
    item.DeflateRect(1, 1);
  }

  if (m_bDrawTransparent)
    CaptureParentBackground(dc);
  else
    PaintBackground(dc, &item);

  // A pressed flat button shows its border only if m_bDrawBorder is set; a pressed raised button
  // gets a single shadow frame.
  if (m_bIsPressed) {
    if (m_bIsFlat) {
      if (m_bDrawBorder) PaintBorder(dc, &item);
    } else {
      CBrush shadow(::GetSysColor(COLOR_BTNSHADOW));
      dc->FrameRect(&item, &shadow);
    }
  } else if (m_bIsFlat) {
    if (m_bMouseOnButton && m_bDrawBorder) PaintBorder(dc, &item);
  } else {
    // A raised edge: highlight and light on the top and left, dark shadow and shadow on the bottom
    // and right, two pixels deep.
    CPen highlight(PS_SOLID, 0, ::GetSysColor(COLOR_BTNHILIGHT));
    CPen light(PS_SOLID, 0, ::GetSysColor(COLOR_3DLIGHT));
    CPen dark(PS_SOLID, 0, ::GetSysColor(COLOR_3DDKSHADOW));
    CPen shadow(PS_SOLID, 0, ::GetSysColor(COLOR_BTNSHADOW));
    CPen* old = dc->SelectObject(&highlight);
    dc->MoveTo(item.left, item.bottom - 1);
    dc->LineTo(item.left, item.top);
    dc->LineTo(item.right, item.top);
    dc->SelectObject(&light);
    dc->MoveTo(item.left + 1, item.bottom - 1);
    dc->LineTo(item.left + 1, item.top + 1);
    dc->LineTo(item.right, item.top + 1);
    dc->SelectObject(&dark);
    dc->MoveTo(item.left, item.bottom - 1);
    dc->LineTo(item.right - 1, item.bottom - 1);
    dc->LineTo(item.right - 1, item.top - 1);
    dc->SelectObject(&shadow);
    dc->MoveTo(item.left + 1, item.bottom - 2);
    dc->LineTo(item.right - 2, item.bottom - 2);
    dc->LineTo(item.right - 2, item.top);
    dc->SelectObject(old);
  }

  CString caption;
  GetWindowText(caption);
  // The caption starts as the whole item, and placing the image moves the caption's edges.
  CRect captionRect = dis->rcItem;
  const BOOL hasCaption = !caption.IsEmpty();
  if (m_csIcons[0].hIcon)
    DrawIconImage(dc, hasCaption, &dis->rcItem, &captionRect, m_bIsPressed, m_bIsDisabled);
  if (m_csBitmaps[0].hBitmap) {
    // A white background makes the mask's 1 bits white in the AND blit, so the button's own
    // background stays where the bitmap is transparent.
    dc->SetBkColor(0xFFFFFF);
    DrawBitmapImage(dc, hasCaption, &dis->rcItem, &captionRect, m_bIsPressed, m_bIsDisabled);
  }
  if (hasCaption) DrawCaption(dc, caption, captionRect);

  // Flat buttons show the focus rectangle only if m_bDrawFlatFocus is set.
  if (m_bIsFocused && (!m_bIsFlat || m_bDrawFlatFocus)) {
    CRect focus = item;
    focus.DeflateRect(3, 3);
    dc->DrawFocusRect(&focus);
  }
}

void CFlatButton::DrawCaption(CDC* dc, const CString& caption, CRect rect) const {
  if (m_bIsPressed && !m_bIsCheckBox) rect.OffsetRect(1, 1);
  CRect measured = rect;
  dc->DrawText(caption, -1, &measured, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
  // DT_CALCRECT measures the wrapped text without drawing it, and that size is then centred in the
  // rectangle. For example, 60×13 text in 100×30 moves by (20, 8).
  measured.OffsetRect((rect.Width() - measured.Width()) / 2, (rect.Height() - measured.Height()) / 2);
  dc->SetBkMode(TRANSPARENT);
  if (m_bIsDisabled) {
    // Embossed: the highlight one pixel off, the shadow on top.
    measured.OffsetRect(1, 1);
    dc->SetTextColor(::GetSysColor(COLOR_BTNHILIGHT));
    dc->DrawText(caption, -1, &measured, DT_WORDBREAK | DT_CENTER);
    measured.OffsetRect(-1, -1);
    dc->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
    dc->DrawText(caption, -1, &measured, DT_WORDBREAK | DT_CENTER);
    return;
  }
  // The caption's colours follow the same order as the background: hover or press first, then
  // focus.
  int text = kTextNormal, back = kBackNormal;
  if (m_bMouseOnButton || m_bIsPressed) {
    text = kTextActive;
    back = kBackActive;
  } else if (m_bIsFocused) {
    text = kTextFocused;
    back = kBackFocused;
  }
  dc->SetTextColor(m_crColors[text]);
  dc->SetBkColor(m_crColors[back]);
  dc->DrawText(caption, -1, &measured, DT_WORDBREAK | DT_CENTER);
}
