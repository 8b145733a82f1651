/*
 * Turns Qt mouse events from host widgets into window messages. SendMouseMessage records the
 * position through NoteMouse and sends WM_SETCURSOR when nothing holds the capture. It then offers
 * the message to the PreTranslateMessage chain and finally sends it with packed client
 * coordinates. Capture, last position and current cursor live in file-level globals used only on
 * the UI thread. SetCapture and ReleaseCapture map onto grabMouse and releaseMouse of the window's
 * host widget, and SetCursor applies a cursor to the host under the mouse or holding the capture.
 * Predefined cursors are shared IconObjects carrying only a Qt shape; bitmap cursors are converted
 * by ToQCursor.
 */
#include "platform/win32/input/mouse.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <array>

#include "platform/core/clock.h"
#include "platform/win32/application.h"
#include "platform/win32/cwnd.h"
#include "platform/win32/gdi/gdi_qt.h"
#include "platform/win32/host_widget.h"
#include "platform/win32/icon/icon_object.h"
#include "platform/win32/input/keyboard.h"
#include "platform/win32/window_object.h"

namespace qv::win32 {
namespace {

// Mouse state belongs to the UI thread, which alone calls these.
HWND g_capture = nullptr;
HWND g_over = nullptr;  // the window the mouse was last seen over
// Last known mouse position in screen coordinates.
QPoint g_mouse;
// Until NoteMouse first runs, GetCursorPos falls back to QCursor::pos.
bool g_mouseSeen = false;
// May refer to a destroyed object; GetCursor checks it through FindIcon.
HCURSOR g_cursor = nullptr;

struct Predefined {
  WORD id;
  Qt::CursorShape shape;
};
// The ids match the IDC_ values in mouse.h; the search is linear.
constexpr std::array<Predefined, 14> kCursors{{
    {32512, Qt::ArrowCursor}, {32513, Qt::IBeamCursor}, {32514, Qt::WaitCursor},
    {32515, Qt::CrossCursor}, {32516, Qt::UpArrowCursor}, {32642, Qt::SizeFDiagCursor},
    {32643, Qt::SizeBDiagCursor}, {32644, Qt::SizeHorCursor}, {32645, Qt::SizeVerCursor},
    {32646, Qt::SizeAllCursor}, {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
    {32650, Qt::BusyCursor}, {32651, Qt::WhatsThisCursor},
}};

QCursor ToQCursor(const IconObject& c) {
  // A non-negative cursorShape marks a predefined cursor, which has no bitmaps to convert.
  if (c.cursorShape >= 0) return QCursor(static_cast<Qt::CursorShape>(c.cursorShape));
  // Transparent where the mask is white; the colour elsewhere.
  QImage color = ToQImage(c.color).convertToFormat(QImage::Format_ARGB32);
  const QImage mask = ToQImage(c.mask);
  for (int y = 0; y < color.height(); ++y)
    for (int x = 0; x < color.width(); ++x)
      if ((mask.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) color.setPixel(x, y, 0);
  // The stored hot spot becomes the Qt cursor's hot spot.
  return QCursor(QPixmap::fromImage(color), c.hotSpot.x, c.hotSpot.y);
}

QWidget* HostOf(HWND hwnd) {
  auto w = Lookup(hwnd);
  // Null when the handle is unknown or the window has no host widget.
  return w && w->host ? w->host.data() : nullptr;
}

}  // namespace

void NoteMouse(HWND over, int screenX, int screenY) {
  g_over = over;
  g_mouse = QPoint(screenX, screenY);
  g_mouseSeen = true;
}

// TRUE means handled with *result set; FALSE leaves the message to the caller's own default.
BOOL DefaultInputMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  switch (msg) {
    case WM_SETCURSOR:
      // The parent may decide for its children first.
      if (w->IsChild() && w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) {
        *result = TRUE;
      } else if (static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))) == HTCLIENT) {
        // The arrow is shown only over the client area; other hit-test codes answer FALSE, and a
        // parent answering nonzero stops the child here.
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        *result = TRUE;
      } else {
        *result = FALSE;
      }
      return TRUE;
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // WM_CONTEXTMENU carries screen coordinates, so the client point is converted first.
      ClientToScreen(hwnd, &p);
      SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
      *result = 0;
      return TRUE;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (IsContextMenuKey(wParam)) {
        // From the keyboard the position is (-1, -1).
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
        *result = 0;
        return TRUE;
      }
      return FALSE;
    case WM_CONTEXTMENU:
      *result = w->IsChild() && w->parent ? SendMessage(w->parent, WM_CONTEXTMENU, wParam, lParam) : 0;
      return TRUE;
    default:
      return FALSE;
  }
}

// The high bit of GetKeyState means Shift is held down now.
bool IsContextMenuKey(WPARAM vk) { return vk == VK_APPS || (vk == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)); }

UINT MouseMessage(HWND hwnd, const QMouseEvent* e) {
  const bool left = e->button() == Qt::LeftButton, right = e->button() == Qt::RightButton;
  switch (e->type()) {
    case QEvent::MouseMove:
      return WM_MOUSEMOVE;
    case QEvent::MouseButtonPress:
      return left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : 0;
    case QEvent::MouseButtonRelease:
      return left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : 0;
    case QEvent::MouseButtonDblClick: {
      // Without CS_DBLCLKS a second click is just another press, as on Windows.
      auto w = Lookup(hwnd);
      // An unknown window counts as having no CS_DBLCLKS.
      const bool dbl = w && (w->windowClass->style & CS_DBLCLKS);
      if (left) return dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
      if (right) return dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
      return 0;
    }
    default:
      return 0;
  }
}

void SendMouseMessage(HWND hwnd, UINT msg, const QMouseEvent* e, QPoint client) {
  if (!Lookup(hwnd)) return;
  const QPoint screen = e->globalPosition().toPoint();
  NoteMouse(hwnd, screen.x(), screen.y());
  // Windows asks for the cursor before each mouse message, unless one window
  // has the capture.
  if (!GetCapture()) SendMessage(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, msg));
  // Checked again because the WM_SETCURSOR handler may have destroyed the window.
  if (!Lookup(hwnd)) return;
  WPARAM keys = 0;
  if (e->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
  if (e->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
  if (e->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
  // lParam packs the client point, and pt holds the screen point.
  MSG m{hwnd, msg, keys, MAKELPARAM(client.x(), client.y()), GetTickCount(), POINT{screen.x(), screen.y()}};
  // A message eaten by PreTranslateMessage is never sent.
  if (PreTranslateInput(&m)) return;
  SendMessage(hwnd, msg, m.wParam, m.lParam);
}

BOOL PreTranslateInput(MSG* msg) {
  if (!msg) return FALSE;
  // Up to the top-level window: its owner has no say.
  for (HWND h = msg->hwnd; h; h = GetParent(h)) {
    CWnd* wnd = CWnd::FromHandlePermanent(h);
    if (wnd && wnd->PreTranslateMessage(msg)) return TRUE;
    // Stops after the first window without WS_CHILD, the top-level one.
    if (!(GetWindowStyle(h) & WS_CHILD)) break;
  }
  return FALSE;
}

}  // namespace qv::win32

using namespace qv::win32;

HWND SetCapture(HWND hwnd) {
  QWidget* host = HostOf(hwnd);
  if (!host) return nullptr;
  const HWND previous = GetCapture();
  // Setting the capture to the window that already holds it changes nothing and sends no message.
  if (previous == hwnd) return previous;
  // The old grab is released before the new host grabs the mouse.
  if (QWidget* old = HostOf(previous)) old->releaseMouse();
  g_capture = hwnd;
  host->grabMouse();
  // The previous window learns of the change after the new capture is in place; lParam names the
  // new window.
  if (previous) SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return previous;
}

BOOL ReleaseCapture() {
  const HWND previous = GetCapture();
  // Always succeeds. WM_CAPTURECHANGED goes out only when the old capture window still has a host.
  g_capture = nullptr;
  if (QWidget* host = HostOf(previous)) {
    host->releaseMouse();
    SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

// A destroyed capture window reads as no capture.
HWND GetCapture() { return IsWindow(g_capture) ? g_capture : nullptr; }

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  const QPoint p = g_mouseSeen ? g_mouse : QCursor::pos();
  *point = POINT{p.x(), p.y()};
  return TRUE;
}

HWND WindowFromPoint(POINT point) {
  qv::Application();
  // Walks up from the innermost widget to the first HostWidget.
  for (QWidget* w = QApplication::widgetAt(point.x, point.y); w; w = w->parentWidget())
    if (auto* host = dynamic_cast<HostWidget*>(w)) return host->Handle();
  return nullptr;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (instance || !IS_INTRESOURCE(name)) return nullptr;
  // The id is the integer carried in the MAKEINTRESOURCE pointer.
  const WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
  static std::array<HCURSOR, kCursors.size()> loaded{};
  for (size_t i = 0; i < kCursors.size(); ++i) {
    if (kCursors[i].id != id) continue;
    if (!loaded[i]) {
      auto c = std::make_shared<IconObject>();
      c->width = c->height = 32;
      c->isIcon = false;
      c->shared = true;
      c->cursorShape = kCursors[i].shape;
      // Each id gets one shared object, created on first request and returned afterwards.
      loaded[i] = AddIcon(std::move(c));
    }
    return loaded[i];
  }
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  const HCURSOR previous = g_cursor;
  g_cursor = cursor;
  // The capture window takes precedence over the window last seen under the mouse.
  QWidget* host = HostOf(GetCapture() ? GetCapture() : g_over);
  if (!host) return previous;
  // An unknown or null cursor shows the blank cursor, hiding the pointer.
  if (auto c = FindIcon(cursor))
    host->setCursor(ToQCursor(*c));
  else
    host->setCursor(QCursor(Qt::BlankCursor));
  return previous;
}

HCURSOR GetCursor() { return FindIcon(g_cursor) ? g_cursor : nullptr; }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
  if (!tme) return FALSE;
  auto w = Lookup(tme->hwndTrack);
  if (!w) return FALSE;
  // Only TME_LEAVE is recorded; a call without it switches leave tracking off.
  w->trackingLeave = (tme->dwFlags & TME_LEAVE) != 0;
  return TRUE;
}

BOOL _TrackMouseEvent(TRACKMOUSEEVENT* tme) { return TrackMouseEvent(tme); }
