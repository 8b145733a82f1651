// The "Button" class: push, default push, check box, radio button, group box
// and owner-drawn buttons, drawn in the classic look.

#include "platform/win32/standard/button.h"

#include <QRegion>
#include <cmath>
#include <optional>

#include "platform/win32/dialog/dialog_internal.h"
#include "platform/win32/host_widget.h"
#include "platform/win32/input/keyboard.h"
#include "platform/win32/standard/control_common.h"
#include "platform/win32/standard/standard_procs.h"

namespace qv::win32 {
namespace {

// State for each button window, made on WM_CREATE and looked up for every later message. `check`
// holds BST_UNCHECKED, BST_CHECKED or, for three-state buttons only, BST_INDETERMINATE.
struct ButtonState {
  HFONT font = nullptr;
  UINT check = BST_UNCHECKED;
  bool pushed = false;    // drawn pressed (mouse held inside, Space held)
  // Mouse moves and the release count only while this is set, so a press that began elsewhere
  // never clicks this button.
  bool tracking = false;  // the left button went down on it
  bool focused = false;
};

constexpr int kBoxSize = 13;    // check box square
constexpr int kRadioSize = 12;  // radio circle
constexpr int kTextGap = 4;     // from the box to the text

// The button's kind sits in the style's low bits under BS_TYPEMASK; every paint and message reads
// it again from the window's style.
DWORD TypeOf(HWND hwnd) { return GetWindowStyle(hwnd) & BS_TYPEMASK; }

bool IsCheck(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

RECT ClientOf(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

void Fill(HDC dc, const RECT& r, int sysColor) { FillRect(dc, &r, GetSysColorBrush(sysColor)); }

// The label with '&' prefixes; grey and embossed when disabled, as Windows
// draws disabled button text.
void DrawLabel(HDC dc, HWND hwnd, RECT r, UINT format, bool enabled) {
  // Text longer than the buffer is cut short by GetWindowTextA.
  char text[512];
  GetWindowTextA(hwnd, text, sizeof text);
  if (enabled) {
    DrawTextA(dc, text, -1, &r, format);
    return;
  }
  // The highlight copy, offset one pixel right and down, is drawn first and the shadow copy over
  // it, which gives the embossed look; the mode and colour are restored afterwards.
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  RECT shifted{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
  DrawTextA(dc, text, -1, &shifted, format);
  SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  DrawTextA(dc, text, -1, &r, format);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
}

UINT HorizontalFormat(DWORD style, UINT fallback) {
  // BS_CENTER is BS_LEFT and BS_RIGHT together, so this mask yields one of the three or zero, and
  // zero falls back to the kind's own alignment.
  switch (style & BS_CENTER) {
    case BS_LEFT: return DT_LEFT;
    case BS_RIGHT: return DT_RIGHT;
    case BS_CENTER: return DT_CENTER;
    default: return fallback;
  }
}

// The text's own rectangle inside r, for the focus rectangle round it.
RECT TextBox(HDC dc, HWND hwnd, const RECT& r, UINT format) {
  char text[512];
  GetWindowTextA(hwnd, text, sizeof text);
  RECT box = r;
  // Measured from r.left with the alignment flags removed, and then placed by hand: with r 100
  // wide, text 40 wide and DT_CENTER, left becomes r.left + 30.
  DrawTextA(dc, text, -1, &box, (format & ~(DT_VCENTER | DT_CENTER | DT_RIGHT)) | DT_CALCRECT);
  const int w = box.right - box.left;
  const int h = box.bottom - box.top;
  int left = r.left;
  if (format & DT_CENTER) left = r.left + (r.right - r.left - w) / 2;
  if (format & DT_RIGHT) left = r.right - w;
  const int top = (format & DT_VCENTER) ? r.top + (r.bottom - r.top - h) / 2 : r.top;
  return RECT{left, top, left + w, top + h};
}

// The classic push button's relief: white and light grey above and left,
// black and dark grey below and right, round the face.
void DrawRaisedFrame(HDC dc, const RECT& r) {
  // The face is inset two pixels and then framed by two pixel rings; the bottom and right strips
  // are drawn last, so they own the corners they share with the top and left.
  Fill(dc, RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, COLOR_BTNFACE);
  Fill(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, COLOR_BTNHIGHLIGHT);
  Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, COLOR_BTNHIGHLIGHT);
  Fill(dc, RECT{r.left + 1, r.top + 1, r.right - 2, r.top + 2}, COLOR_3DLIGHT);
  Fill(dc, RECT{r.left + 1, r.top + 1, r.left + 2, r.bottom - 2}, COLOR_3DLIGHT);
  Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, COLOR_3DDKSHADOW);
  Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, COLOR_3DDKSHADOW);
  Fill(dc, RECT{r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
  Fill(dc, RECT{r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
}

void PaintPush(HWND hwnd, HDC dc, const ButtonState& s) {
  const DWORD style = GetWindowStyle(hwnd);
  const bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  const bool enabled = IsWindowEnabled(hwnd);
  RECT r = ClientOf(hwnd);
  // The parent's brush is asked for and the DC prepared, but a classic push
  // button draws its face and text in the system colours.
  ControlColors(hwnd, dc, WM_CTLCOLORBTN);
  SelectObject(dc, s.font ? s.font : DefaultControlFont());
  // A default button gets a one-pixel black outline, and the rest is drawn one pixel further in.
  if (isDefault) {
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  // Pressed: a flat shadow outline with no relief, and the label moves one pixel right and down.
  if (s.pushed) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    RECT face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    Fill(dc, face, COLOR_BTNFACE);
  } else {
    DrawRaisedFrame(dc, r);
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  RECT text{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  if (s.pushed) OffsetRect(&text, 1, 1);
  DrawLabel(dc, hwnd, text, HorizontalFormat(style, DT_CENTER) | DT_VCENTER | DT_SINGLELINE, enabled);
  if (s.focused) {
    RECT focus{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
    DrawFocusRect(dc, &focus);
  }
}

void PaintCheckBox(HDC dc, const RECT& box, UINT check, bool enabled, bool pushed) {
  RECT edge = box;
  // The sunken edge takes two pixels; the field inside it is the window colour only when the box
  // is enabled and not held down.
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  const RECT inner{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
  Fill(dc, inner, enabled && !pushed ? COLOR_WINDOW : COLOR_BTNFACE);
  if (check == BST_UNCHECKED) return;
  // The classic tick: seven columns of three pixels.
  const COLORREF ink = GetSysColor(enabled && check == BST_CHECKED ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW);
  static const int tops[7] = {2, 3, 4, 3, 2, 1, 0};
  // Column i, counted from inner.left + 1, fills three pixels down from its own offset in `tops`.
  for (int i = 0; i < 7; ++i)
    for (int k = 0; k < 3; ++k) SetPixelV(dc, inner.left + 1 + i, inner.top + 2 + tops[i] + k, ink);
}

void PaintRadio(HDC dc, const RECT& box, bool checked, bool enabled, bool pushed) {
  // Two rings, the upper left half in shadow colours and the lower right in
  // light ones, round a white field: the classic radio button.
  const double c = (kRadioSize - 1) / 2.0;
  for (int y = 0; y < kRadioSize; ++y)
    for (int x = 0; x < kRadioSize; ++x) {
      const double dx = x - c, dy = y - c;
      const double d = std::sqrt(dx * dx + dy * dy);
      const bool upperLeft = dx + dy < 0;
      int colour = -1;
      if (d <= 4.3)
        colour = enabled && !pushed ? COLOR_WINDOW : COLOR_BTNFACE;
      else if (d <= 5.0)
        colour = upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT;
      else if (d <= 6.0)
        colour = upperLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
      if (colour >= 0) SetPixelV(dc, box.left + x, box.top + y, GetSysColor(colour));
      // The dot covers the 12 pixels within 1.9 of the centre: a four by four square without its
      // corners.
      if (checked && d <= 1.9)
        SetPixelV(dc, box.left + x, box.top + y, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));
    }
}

void PaintCheckOrRadio(HWND hwnd, HDC dc, const ButtonState& s) {
  const DWORD style = GetWindowStyle(hwnd);
  const DWORD type = style & BS_TYPEMASK;
  const bool enabled = IsWindowEnabled(hwnd);
  const RECT r = ClientOf(hwnd);
  SelectObject(dc, s.font ? s.font : DefaultControlFont());
  HBRUSH brush = ControlColors(hwnd, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &r, brush);
  const int size = IsRadio(type) ? kRadioSize : kBoxSize;
  const bool leftText = (style & BS_LEFTTEXT) != 0;
  // The box is centred vertically; with BS_LEFTTEXT it moves to the right edge and the text goes
  // to its left, kTextGap pixels away.
  const int top = r.top + (r.bottom - r.top - size) / 2;
  const RECT box = leftText ? RECT{r.right - size, top, r.right, top + size} : RECT{r.left, top, r.left + size, top + size};
  if (IsRadio(type))
    PaintRadio(dc, box, s.check == BST_CHECKED, enabled, s.pushed);
  else
    PaintCheckBox(dc, box, s.check, enabled, s.pushed);
  RECT text = leftText ? RECT{r.left, r.top, box.left - kTextGap, r.bottom}
                       : RECT{box.right + kTextGap, r.top, r.right, r.bottom};
  const UINT format = HorizontalFormat(style, DT_LEFT) | DT_VCENTER | DT_SINGLELINE;
  DrawLabel(dc, hwnd, text, format, enabled);
  if (s.focused) {
    RECT focus = TextBox(dc, hwnd, text, format);
    // The focus rectangle sits one pixel outside the text but never past the client area's right
    // or bottom edge.
    focus = RECT{focus.left - 1, focus.top - 1, std::min(focus.right + 1, r.right), std::min(focus.bottom + 1, r.bottom)};
    DrawFocusRect(dc, &focus);
  }
}

// The frame is etched round the client area, its top through the middle of
// the text; the inside is not painted (the host's mask leaves it to the
// parent and the controls in the group), as on Windows.
void PaintGroupBox(HWND hwnd, HDC dc, const ButtonState& s) {
  const RECT r = ClientOf(hwnd);
  SelectObject(dc, s.font ? s.font : DefaultControlFont());
  HBRUSH brush = ControlColors(hwnd, dc, WM_CTLCOLORSTATIC);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  // The frame's top edge starts half a line of text down, so the etched line runs through the
  // middle of the label.
  RECT frame{r.left, r.top + tm.tmHeight / 2, r.right, r.bottom};
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  char text[512];
  // A group box with no text shows only its frame.
  if (GetWindowTextA(hwnd, text, sizeof text) == 0) return;
  RECT label{r.left + 8, r.top, r.right - 8, r.top + tm.tmHeight};
  RECT box = TextBox(dc, hwnd, label, DT_LEFT | DT_SINGLELINE);
  // A box two pixels wider than the text on each side, its right edge kept at least 6 pixels
  // inside the client area, is filled with the parent's brush to break the frame line behind the
  // label.
  box.right = std::min(box.right + 2, r.right - 6);
  box.left -= 2;
  FillRect(dc, &box, brush);
  label.left = box.left + 2;
  DrawLabel(dc, hwnd, label, DT_LEFT | DT_SINGLELINE, IsWindowEnabled(hwnd));
}

// What the group box shows of itself: its frame and its text.
void MaskGroupBox(HWND hwnd, const ButtonState& s) {
  auto w = Lookup(hwnd);
  if (!w || !w->host) return;
  // No paint DC exists here, so the text is measured on a screen-compatible DC with the same font
  // selected.
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, s.font ? s.font : DefaultControlFont());
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  const QRect all(QPoint(0, 0), w->rect.size());
  RECT label = TextBox(dc, hwnd, RECT{8, 0, all.width() - 8, tm.tmHeight}, DT_LEFT | DT_SINGLELINE);
  DeleteDC(dc);
  const int line = tm.tmHeight / 2;
  // Shown are a two-pixel ring from the frame line down, plus the label's box; everything else in
  // the window is masked out.
  QRegion shown = QRegion(all.adjusted(0, line, 0, 0)) - QRegion(all.adjusted(2, line + 2, -2, -2));
  if (label.right > label.left) shown += QRegion(QRect(label.left - 2, 0, label.right - label.left + 4, tm.tmHeight));
  w->host->setMask(shown);
}

void PaintOwnerDraw(HWND hwnd, HDC dc, const ButtonState& s) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  dis.itemAction = ODA_DRAWENTIRE;
  if (s.pushed) dis.itemState |= ODS_SELECTED;
  if (s.focused) dis.itemState |= ODS_FOCUS;
  if (!IsWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
  dis.hwndItem = hwnd;
  // The parent draws the whole button on this DC in answer to WM_DRAWITEM; the font is selected
  // first so that its text uses the button's font.
  dis.hDC = dc;
  dis.rcItem = ClientOf(hwnd);
  SelectObject(dc, s.font ? s.font : DefaultControlFont());
  if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void Paint(HWND hwnd, ButtonState& s) {
  PAINTSTRUCT ps;
  // A null DC from BeginPaint means nothing is drawn and EndPaint is not called.
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  const DWORD type = TypeOf(hwnd);
  if (type == BS_OWNERDRAW)
    PaintOwnerDraw(hwnd, dc, s);
  else if (type == BS_GROUPBOX)
    PaintGroupBox(hwnd, dc, s);
  else if (IsCheck(type) || IsRadio(type))
    PaintCheckOrRadio(hwnd, dc, s);
  else
    PaintPush(hwnd, dc, s);
  EndPaint(hwnd, &ps);
}

// Invalidates the whole client area without asking for an erase; the painting itself happens on a
// later WM_PAINT.
void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// An automatic radio button checks itself and clears the others of its group.
void CheckAutoRadio(HWND hwnd) {
  // Only other automatic radio buttons of the group are cleared; manual ones keep their check.
  for (HWND h : GroupOf(hwnd))
    if (h != hwnd && TypeOf(h) == BS_AUTORADIOBUTTON) SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
  SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
}

void Click(HWND hwnd) {
  switch (TypeOf(hwnd)) {
    case BS_AUTOCHECKBOX: {
      auto* s = StateOf<ButtonState>(hwnd);
      // Toggles between checked and unchecked; a button with no state is set to checked.
      SendMessage(hwnd, BM_SETCHECK, s && s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
      break;
    }
    case BS_AUTO3STATE: {
      auto* s = StateOf<ButtonState>(hwnd);
      // Cycles unchecked, checked, indeterminate and back to unchecked. BN_CLICKED below goes to
      // the parent for every kind, checked or not.
      SendMessage(hwnd, BM_SETCHECK, s ? (s->check + 1) % 3 : BST_CHECKED, 0);
      break;
    }
    case BS_AUTORADIOBUTTON:
      CheckAutoRadio(hwnd);
      break;
    default:
      break;
  }
  NotifyParent(hwnd, BN_CLICKED);
}

void SetPushed(HWND hwnd, ButtonState& s, bool pushed) {
  // A repaint is asked for only when the pressed look really changes.
  if (s.pushed == pushed) return;
  s.pushed = pushed;
  Redraw(hwnd);
}

UINT DialogCode(HWND hwnd) {
  switch (TypeOf(hwnd)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

bool Inside(HWND hwnd, LPARAM lParam) {
  const RECT r = ClientOf(hwnd);
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  // Client coordinates from lParam; the right and bottom edges are outside.
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Painting and what changes the picture: size, font, text, enabling.
std::optional<LRESULT> LookMessage(HWND hwnd, ButtonState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  const bool groupBox = TypeOf(hwnd) == BS_GROUPBOX;
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd, s);
      return 0;
    case WM_ERASEBKGND:
      // The nonzero result reports the background as erased, and nothing is painted here.
      return TRUE;  // the paint covers everything
    case WM_SIZE:
      // The group box's mask depends on the size, the font's height and the label's width, so each
      // of these changes rebuilds it.
      if (groupBox) MaskGroupBox(hwnd, s);
      return 0;
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      if (groupBox) MaskGroupBox(hwnd, s);
      if (lParam) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_SETTEXT: {
      // The default handler stores the new text first, so the mask and the repaint below read it.
      const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      if (groupBox) MaskGroupBox(hwnd, s);
      Redraw(hwnd);
      return r;
    }
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    default:
      return std::nullopt;
  }
}

// The focus coming and going, and what the dialog manager asks of the button.
std::optional<LRESULT> FocusMessage(HWND hwnd, ButtonState& s, UINT msg) {
  switch (msg) {
    case WM_GETDLGCODE:
      return DialogCode(hwnd);
    case WM_SETFOCUS:
      s.focused = true;
      Redraw(hwnd);
      if (GetWindowStyle(hwnd) & BS_NOTIFY) NotifyParent(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s.focused = false;
      // Losing the focus cancels any press in progress without a click.
      s.tracking = false;
      SetPushed(hwnd, s, false);
      Redraw(hwnd);
      if (GetWindowStyle(hwnd) & BS_NOTIFY) NotifyParent(hwnd, BN_KILLFOCUS);
      return 0;
    default:
      return std::nullopt;
  }
}

// Pressing with the mouse or the space bar, and the click on release.
std::optional<LRESULT> PressMessage(HWND hwnd, ButtonState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  const bool groupBox = TypeOf(hwnd) == BS_GROUPBOX;
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Group boxes take no part in clicks, and this keeps them from taking the focus.
      if (groupBox) return 0;
      s.tracking = true;
      SetFocus(hwnd);
      SetPushed(hwnd, s, true);
      return 0;
    case WM_MOUSEMOVE:
      // Dragging out of the button releases its look, and dragging back in presses it again; only
      // a release that is both pushed and inside clicks.
      if (s.tracking) SetPushed(hwnd, s, Inside(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP: {
      if (!s.tracking) return 0;
      s.tracking = false;
      const bool clicked = s.pushed && Inside(hwnd, lParam);
      SetPushed(hwnd, s, false);
      if (clicked) Click(hwnd);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && !groupBox) SetPushed(hwnd, s, true);
      return 0;
    case WM_KEYUP:
      // Losing the focus clears `pushed`, so a Space released after that does not click.
      if (wParam == VK_SPACE && s.pushed) {
        SetPushed(hwnd, s, false);
        Click(hwnd);
      }
      return 0;
    default:
      return std::nullopt;
  }
}

// The BM_ messages: check, state, style and the programmatic click.
std::optional<LRESULT> ButtonMessage(HWND hwnd, ButtonState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  const DWORD type = TypeOf(hwnd);
  switch (msg) {
    case BM_GETCHECK:
      return s.check;
    case BM_SETCHECK:
      if (IsCheck(type) || IsRadio(type)) {
        // Only the low two bits count. Buttons that are not three-state turn any nonzero value
        // into checked, so 2 sent to BS_AUTOCHECKBOX gives BST_CHECKED.
        const UINT next = static_cast<UINT>(wParam) & 3;
        const UINT limited = (type == BS_3STATE || type == BS_AUTO3STATE) ? next : (next ? BST_CHECKED : BST_UNCHECKED);
        if (limited != s.check) {
          s.check = limited;
          Redraw(hwnd);
        }
      }
      return 0;
    case BM_GETSTATE:
      return s.check | (s.pushed ? BST_PUSHED : 0) | (s.focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(hwnd, s, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      const DWORD style = GetWindowStyle(hwnd);
      // Only the low word (the button's own style) is replaced; the window style bits in the high
      // word are kept.
      SetWindowStyle(hwnd, (style & 0xFFFF0000u) | (static_cast<DWORD>(wParam) & 0xFFFFu));
      if (lParam) Redraw(hwnd);
      return 0;
    }
    case BM_CLICK:
      if (!IsWindowEnabled(hwnd) || type == BS_GROUPBOX) return 0;
      // The click goes through the ordinary mouse path: the focus moves, the button is pressed,
      // and the release at (0, 0) lies inside a client area that is not empty, so it clicks.
      SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessage(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    default:
      return std::nullopt;
  }
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The state is made here; a group box sets its mask at once, since it may get no WM_SIZE before
  // it is shown.
  if (msg == WM_CREATE) {
    ButtonState* s = MakeState<ButtonState>(hwnd);
    if (TypeOf(hwnd) == BS_GROUPBOX && s) MaskGroupBox(hwnd, *s);
    return 0;
  }
  ButtonState* s = StateOf<ButtonState>(hwnd);
  // Messages that arrive before the state exists, or after it has gone, get the default handling.
  if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
  // The four handlers take disjoint sets of messages; the first to give a value answers, and a
  // message none of them takes goes to DefWindowProc.
  if (auto r = LookMessage(hwnd, *s, msg, wParam, lParam)) return *r;
  if (auto r = FocusMessage(hwnd, *s, msg)) return *r;
  if (auto r = PressMessage(hwnd, *s, msg, wParam, lParam)) return *r;
  if (auto r = ButtonMessage(hwnd, *s, msg, wParam, lParam)) return *r;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

WNDPROC ButtonClassProc() { return ButtonProc; }

}  // namespace qv::win32

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Only WM_DRAWITEM is handled here and passed to DrawItem, which reports it handled with TRUE;
  // every other notification goes to CWnd.
  if (msg != WM_DRAWITEM) return CWnd::OnChildNotify(msg, wParam, lParam, result);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (result) *result = TRUE;
  return TRUE;
}
