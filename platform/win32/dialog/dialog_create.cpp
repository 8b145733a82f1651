// Dialogs from templates: the font and its base units, the controls, the
// first messages, and the modal loop.

#include <strings.h>

#include <QEventLoop>

#include "platform/core/bounded_text.h"
#include "platform/win32/dialog/dialog_internal.h"
#include "platform/win32/host_widget.h"
#include "platform/win32/input/keyboard.h"
#include "platform/win32/standard/button.h"
#include "platform/win32/standard/control_common.h"
#include "platform/win32/standard/edit.h"
#include "platform/win32/standard/standard_classes.h"

namespace qv::win32 {

// The product is taken in 64 bits, so it cannot overflow; half of c is added or taken away before
// the division, so 130 / 8 gives 16 and -18 / 4 gives -5.
int MulDiv(int a, int b, int c) {
  const long long p = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

namespace {

HFONT TemplateFont(const DialogTemplate& t, bool* owns) {
  *owns = false;
  // Without DS_SETFONT or a face name, the stock system font is used and is not owned.
  if (!(t.style & DS_SETFONT) || !t.fontFace) return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  LOGFONTA lf{};
  // A negative height asks for the character height in pixels at 96 DPI: 8 points give -MulDiv(8,
  // 96, 72) = -11.
  lf.lfHeight = -MulDiv(t.pointSize, 96, 72);
  lf.lfWeight = t.fontWeight;
  lf.lfItalic = t.fontItalic ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  qv::CopyBoundedText(t.fontFace, lf.lfFaceName, sizeof lf.lfFaceName);
  HFONT font = CreateFontIndirectA(&lf);
  *owns = font != nullptr;
  // Only a font made here is owned, so the stock fallback is never deleted.
  return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// Where a top-level dialog goes: the template's place in its owner's client
// area (the screen's without an owner), or centred with DS_CENTER.
POINT PlaceOnScreen(const DialogTemplate& t, HWND owner, int x, int y, int width, int height) {
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // The owner's top-level window is the area only for DS_CENTER, where 400 x 300 on a 1920 x 1080
  // screen lands at (760, 390); a placed dialog's x and y count from the owner's own client
  // origin.
  if (owner) GetWindowRect(GetAncestor(owner, GA_ROOT), &area);
  if (t.style & DS_CENTER) return CentredIn(area, width, height);
  POINT origin{0, 0};
  if (owner) ClientToScreen(owner, &origin);
  return POINT{origin.x + x, origin.y + y};
}

bool IsButtonClass(const char* name) { return name && strcasecmp(name, WC_BUTTON) == 0; }

}  // namespace

void FitClientArea(HWND dialog, int width, int height) {
  RECT window{}, client{};
  GetWindowRect(dialog, &window);
  GetClientRect(dialog, &client);
  // The frame's thickness: a window 410 wide with a 400-wide client gives dx 10, so a 300-wide
  // client needs a 310-wide window.
  const int dx = (window.right - window.left) - client.right;
  const int dy = (window.bottom - window.top) - client.bottom;
  if (client.right != width || client.bottom != height)
    SetWindowPos(dialog, nullptr, 0, 0, width + dx, height + dy, SWP_NOMOVE | SWP_NOZORDER);
}

bool IsDialogWindow(HWND hwnd) { return DialogStateOf(hwnd) != nullptr; }

std::shared_ptr<DialogState> DialogStateOf(HWND hwnd) {
  auto w = Lookup(hwnd);
  // Only a window of the dialog class with class data counts; until CreateDialogFromTemplate
  // attaches the state, this gives nullptr.
  if (!w || !w->classData || !w->windowClass || w->windowClass->name != WC_DIALOG) return nullptr;
  return std::static_pointer_cast<DialogState>(w->classData);
}

HWND CreateDialogFromTemplate(const DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM param, CWnd* bind) {
  RegisterStandardClasses();
  const bool child = (t.style & WS_CHILD) != 0;
  if (child && !parent) return nullptr;
  bool ownsFont = false;
  HFONT font = TemplateFont(t, &ownsFont);
  const SIZE base = GetDialogBaseUnitsOf(font);
  // Template units become pixels through the font's base units: with 6 x 13, cx 200 gives 300 and
  // cy 100 gives 163.
  const int width = DluAcross(base, t.cx);
  const int height = DluDown(base, t.cy);
  int x = DluAcross(base, t.x);
  int y = DluDown(base, t.y);
  // A child keeps its coordinates in the parent's client area; only a popup is placed on the
  // screen.
  if (!child) {
    const POINT at = PlaceOnScreen(t, parent, x, y, width, height);
    x = at.x;
    y = at.y;
  }
  // Binding before CreateWindowExA lets the object take the first messages; the binding is cleared
  // right after, before any control is created.
  if (bind) BindCreatingWindow(bind);
  // A top-level dialog is owned by its owner's top-level window, as on
  // Windows: it stays above that window and goes with it.
  HWND dialog = CreateWindowExA(t.exStyle, WC_DIALOG, t.caption, t.style & ~WS_VISIBLE, x, y, width, height,
                                child || !parent ? parent : GetAncestor(parent, GA_ROOT), 0, nullptr);
  BindCreatingWindow(nullptr);
  auto w = Lookup(dialog);
  // No state holds the font yet, so an owned one is deleted here.
  if (!w) {
    if (ownsFont) DeleteObject(font);
    return nullptr;
  }
  auto state = std::make_shared<DialogState>();
  state->proc = proc;
  state->font = font;
  state->ownsFont = ownsFont;
  state->baseUnits = base;
  // Only a top-level dialog records an owner, which RunModalLoop then disables.
  state->owner = child ? nullptr : parent;
  w->classData = state;
  // width and height were passed as the window's size; this resizes the window so they become the
  // client's.
  FitClientArea(dialog, width, height);
  SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  for (const DialogItemTemplate& item : t.items) {
    HWND control = CreateWindowExA(item.exStyle, item.className, item.caption, item.style | WS_CHILD,
                                   DluAcross(base, item.x), DluDown(base, item.y),
                                   DluAcross(base, item.cx), DluDown(base, item.cy), dialog, item.id, nullptr);
    if (!control) {
      // With DS_NOFAILCREATE a control that fails is left out; otherwise the whole dialog is
      // destroyed and nullptr returned.
      if (t.style & DS_NOFAILCREATE) continue;
      DestroyWindow(dialog);
      return nullptr;
    }
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The first button-class item styled BS_DEFPUSHBUTTON gives defId; later ones do not change
    // it.
    if (!state->defId && IsButtonClass(item.className) && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      state->defId = item.id;
  }

  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  const LRESULT focus = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  // The WM_INITDIALOG handler may destroy the dialog, and then nullptr is returned.
  if (!IsWindow(dialog)) return nullptr;
  if (focus && IsWindow(first)) {
    if (SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(first, EM_SETSEL, 0, -1);
    SetFocus(first);
  }
  // A dialog that its initialisation already ended stays hidden.
  if ((t.style & WS_VISIBLE) && !state->ended) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

INT_PTR RunModalLoop(HWND dialog) {
  auto state = DialogStateOf(dialog);
  if (!state) return -1;
  state->modal = true;
  if (state->owner && !state->ended) {
    HWND top = GetAncestor(state->owner, GA_ROOT);
    // An owner that was already disabled is not recorded, so it stays disabled after the loop.
    if (IsWindowEnabled(top)) {
      EnableWindow(top, FALSE);
      state->disabledOwner = top;
    }
  }
  if (!state->ended) {
    // A dialog that its initialisation showed keeps the state it was shown
    // in (maximised): only a hidden one is shown here.
    if (!IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
    if (auto w = Lookup(dialog); w && w->host) {
      w->host->activateWindow();
    }
  }
  // EndDialog and WM_NCDESTROY quit the current loop through state->loop; a fresh loop is entered
  // until the dialog is ended or destroyed.
  while (!state->ended && IsWindow(dialog)) {
    QEventLoop loop;
    state->loop = &loop;
    loop.exec();
    state->loop = nullptr;
  }
  if (state->disabledOwner) {
    EnableWindow(state->disabledOwner, TRUE);
    state->disabledOwner = nullptr;
  }
  return state->ended ? state->result : -1;
}

}  // namespace qv::win32

using namespace qv::win32;

SIZE GetDialogBaseUnitsOf(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  // With no font, the stock system font is measured.
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE extent{};
  // Worked: 52 letters measuring 312 pixels give (312 / 26 + 1) / 2 = 6, which is 312 / 52
  // rounded.
  GetTextExtentPoint32A(dc, kLetters, 52, &extent);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  // Windows' average: the 52 letters' width over 52, rounded.
  return SIZE{(extent.cx / 26 + 1) / 2, tm.tmHeight};
}

INT_PTR DialogBoxIndirectParamA(const DialogTemplate& dialogTemplate, HWND owner, DLGPROC proc, LPARAM initParam) {
  DialogTemplate popup = dialogTemplate;
  // Only WS_CHILD is cleared, so a template with WS_VISIBLE is shown at the end of creation,
  // before the loop starts.
  popup.style &= ~WS_CHILD;
  HWND dialog = CreateDialogFromTemplate(popup, owner, proc, initParam, nullptr);
  if (!dialog) return -1;
  const INT_PTR result = RunModalLoop(dialog);
  DestroyWindow(dialog);
  return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  auto state = DialogStateOf(dialog);
  if (!state) return FALSE;
  auto w = Lookup(dialog);
  // From another thread the call is posted to the dialog's thread, and TRUE comes back before the
  // dialog has ended.
  if (!w->thread->IsCurrent()) {
    // From a worker: the dialog's own thread ends it.
    w->thread->PostCall(dialog, [dialog, result] { EndDialog(dialog, result); });
    return TRUE;
  }
  // ended is set first, so the loop's condition keeps it from being entered again after the quit.
  state->ended = true;
  state->result = result;
  // The owner comes back before the dialog goes, so that it can take the focus.
  if (state->disabledOwner) {
    EnableWindow(state->disabledOwner, TRUE);
    state->disabledOwner = nullptr;
  }
  // The window is only hidden; for a modal dialog, whoever ran the loop destroys it.
  ShowWindow(dialog, SW_HIDE);
  if (state->loop) state->loop->quit();
  return TRUE;
}
