// The "Static" class: text, frames and pictures in the classic look.

#include "platform/win32/standard/static.h"

#include <cstdlib>

#include "platform/win32/gdi/bitmap_resources.h"
#include "platform/win32/icon/icon_object.h"
#include "platform/win32/standard/control_common.h"
#include "platform/win32/standard/standard_procs.h"

namespace qv::win32 {
namespace {

// Per-window state, made by MakeState at WM_CREATE and found again with StateOf. A null font means
// DefaultControlFont is used when painting.
struct StaticState {
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;  // the template's "#n" resource, loaded by the static
  HICON icon = nullptr;      // an SS_ICON static's; not owned
};

// The low five style bits hold one kind of static as a value rather than as flags, so kinds are
// compared with == and never tested bit by bit.
DWORD TypeOf(HWND hwnd) { return GetWindowStyle(hwnd) & SS_TYPEMASK; }

// Nulling the handle makes a second release do nothing.
void ReleaseBitmap(StaticState& s) {
  if (s.bitmap) DeleteObject(s.bitmap);
  s.bitmap = nullptr;
}

// A picture static takes its bitmap's size, as on Windows.
void FitToBitmap(HWND hwnd, const StaticState& s) {
  BITMAP bm{};
  if (!s.bitmap || !GetObject(s.bitmap, sizeof bm, &bm)) return;
  // With SS_CENTERIMAGE the window keeps its own size, and PaintBitmap centres the picture inside
  // it.
  if (GetWindowStyle(hwnd) & SS_CENTERIMAGE) return;
  SetWindowPos(hwnd, nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
}

void PaintText(HWND hwnd, HDC dc, const StaticState& s, const RECT& r, HBRUSH brush) {
  const DWORD style = GetWindowStyle(hwnd);
  // The background is filled before the text is read, so a static with no text still repaints its
  // area with the parent's brush.
  FillRect(dc, &r, brush);
  // Text past 1023 characters is cut off at paint time.
  char text[1024];
  if (GetWindowTextA(hwnd, text, sizeof text) == 0) return;
  SelectObject(dc, s.font ? s.font : DefaultControlFont());
  UINT format = DT_EXPANDTABS;
  switch (TypeOf(hwnd)) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE: format |= DT_SINGLELINE | DT_NOCLIP; break;
    case SS_LEFTNOWORDWRAP: break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  // SS_CENTERIMAGE forces a single, vertically centred line. For example, SS_CENTER gives
  // DT_EXPANDTABS|DT_CENTER|DT_WORDBREAK, and this step turns it into
  // DT_EXPANDTABS|DT_CENTER|DT_SINGLELINE|DT_VCENTER.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  // This runs after ControlColors has set the text colour, so a disabled static is grey whatever
  // the parent chose.
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  RECT box = r;
  DrawTextA(dc, text, -1, &box, format);
}

void PaintBitmap(HWND hwnd, HDC dc, const StaticState& s, const RECT& r, HBRUSH brush) {
  FillRect(dc, &r, brush);
  BITMAP bm{};
  if (!s.bitmap || !GetObject(s.bitmap, sizeof bm, &bm)) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, s.bitmap);
  int x = r.left, y = r.top;
  if (GetWindowStyle(hwnd) & SS_CENTERIMAGE) {
    // For a client area 100 wide and a bitmap 60 wide, x is left + 20. When the bitmap is larger
    // the offset is negative, so the picture overhangs evenly on both sides.
    x = r.left + (r.right - r.left - bm.bmWidth) / 2;
    y = r.top + (r.bottom - r.top - bm.bmHeight) / 2;
  }
  BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  // The old object is selected back in before DeleteDC so that the bitmap is not left selected
  // into a deleted DC.
  SelectObject(mem, old);
  DeleteDC(mem);
}

// An icon static is the icon's size; the icon sits at its top left.
void PaintIcon(HDC dc, const StaticState& s, const RECT& r, HBRUSH brush) {
  FillRect(dc, &r, brush);
  if (s.icon) DrawIconEx(dc, r.left, r.top, s.icon, 0, 0, 0, nullptr, DI_NORMAL);
}

void FitToIcon(HWND hwnd, HICON icon) {
  // The size changes only when FindIcon knows the handle. Otherwise the window keeps its size.
  if (auto i = FindIcon(icon)) SetWindowPos(hwnd, nullptr, 0, 0, i->width, i->height, SWP_NOMOVE | SWP_NOZORDER);
}

// Returns the previous icon without destroying it, since the static does not own icons. The
// repaint is requested here because the size may not change.
HICON SetIcon(HWND hwnd, StaticState& s, HICON icon) {
  const HICON previous = s.icon;
  s.icon = icon;
  FitToIcon(hwnd, icon);
  InvalidateRect(hwnd, nullptr, FALSE);
  return previous;
}

// Frame kinds get no ControlColors call and no background fill: the rectangle kinds fill with a
// system colour, and the frame and etched kinds draw only edges.
void PaintFrame(HWND hwnd, HDC dc, const RECT& r) {
  RECT box = r;
  switch (TypeOf(hwnd)) {
    case SS_BLACKRECT: FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYRECT: FillRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITERECT: FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_BLACKFRAME: FrameRect(dc, &box, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYFRAME: FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITEFRAME: FrameRect(dc, &box, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_ETCHEDHORZ: DrawEdge(dc, &box, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: DrawEdge(dc, &box, EDGE_ETCHED, BF_LEFT); break;
    case SS_ETCHEDFRAME: DrawEdge(dc, &box, EDGE_ETCHED, BF_RECT); break;
    default: break;
  }
}

void Paint(HWND hwnd, const StaticState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  RECT r{};
  GetClientRect(hwnd, &r);
  const DWORD type = TypeOf(hwnd);
  if (type == SS_BITMAP) {
    PaintBitmap(hwnd, dc, s, r, ControlColors(hwnd, dc, WM_CTLCOLORSTATIC));
  } else if (type == SS_ICON) {
    PaintIcon(dc, s, r, ControlColors(hwnd, dc, WM_CTLCOLORSTATIC));
  } else if (type <= SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) {
    PaintText(hwnd, dc, s, r, ControlColors(hwnd, dc, WM_CTLCOLORSTATIC));
  } else {
    PaintFrame(hwnd, dc, r);
  }
  EndPaint(hwnd, &ps);
}

// "#168" names the bitmap resource 168.
void LoadTemplateBitmap(HWND hwnd, StaticState& s) {
  char text[32];
  GetWindowTextA(hwnd, text, sizeof text);
  // Text that does not begin with '#' leaves the static with no bitmap. Otherwise atoi reads the
  // number after the '#'.
  if (text[0] != '#') return;
  s.bitmap = LoadBitmapResource(std::atoi(text + 1));
  FitToBitmap(hwnd, s);
}

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The state is made before the bitmap is loaded, because LoadTemplateBitmap writes into it.
  // WM_CREATE returns 0 without calling DefWindowProc.
  if (msg == WM_CREATE) {
    StaticState* s = MakeState<StaticState>(hwnd);
    if (s && TypeOf(hwnd) == SS_BITMAP) LoadTemplateBitmap(hwnd, *s);
    return 0;
  }
  StaticState* s = StateOf<StaticState>(hwnd);
  // Messages that arrive before WM_CREATE has made the state go straight to DefWindowProc.
  if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
  const bool notify = (GetWindowStyle(hwnd) & SS_NOTIFY) != 0;
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_NCDESTROY:
      ReleaseBitmap(*s);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      // The font is always stored, but a repaint happens only when lParam asks for one.
      if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
      // DefWindowProc stores the text first, so the repaint that follows draws the new text.
      const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      // Only a notifying static takes the mouse; through the others it
      // reaches the window beneath.
      return notify ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
      if (notify) NotifyParent(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (notify) NotifyParent(hwnd, STN_DBLCLK);
      return 0;
    case STM_SETICON:
      return reinterpret_cast<LRESULT>(SetIcon(hwnd, *s, reinterpret_cast<HICON>(wParam)));
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(s->icon);
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

// Hands out the window procedure so the class can be registered with it.
WNDPROC StaticClassProc() { return StaticProc; }

}  // namespace qv::win32

IMPLEMENT_DYNAMIC(CStatic, CWnd)
