// Walks up and moves within the window tree.

#include "platform/win32/window_tree.h"

#include <algorithm>

#include "platform/win32/cwnd.h"
#include "platform/win32/host_widget.h"
#include "platform/win32/window_object.h"

using namespace qv::win32;

// Answers the previous parent, or null both on failure and for a window that had none; it fails
// for an unknown handle, for a call off the window's own thread, or for a parent that is the
// window itself or lies below it.
HWND SetParent(HWND hwnd, HWND parent) {
  auto w = Lookup(hwnd);
  if (!w || !w->thread->IsCurrent() || parent == hwnd) return nullptr;
  std::shared_ptr<WindowObject> p;
  if (parent) {
    p = Lookup(parent);
    if (!p) return nullptr;
    // A window cannot move inside itself.
    for (HWND up = parent; up; up = GetParent(up))
      if (up == hwnd) return nullptr;
  }
  const HWND previous = w->parent;
  if (previous)
    if (auto old = Lookup(previous)) std::erase(old->children, hwnd);
  w->parent = parent;
  if (p) p->children.push_back(hwnd);
  // The host widget follows the new parent. It is then placed again from the stored rect and shown
  // again if the style says visible.
  if (w->host) {
    w->host->setParent(p ? p->host.data() : nullptr);
    w->host->setGeometry(w->rect);
    if (w->style & WS_VISIBLE) w->host->show();
  }
  return previous;
}

BOOL BringWindowToTop(HWND hwnd) {
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  if (w->host) w->host->raise();
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT origin{0, 0};
  if (from && !ClientToScreen(from, &origin)) return 0;
  if (to && !ScreenToClient(to, &origin)) return 0;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += origin.x;
    points[i].y += origin.y;
  }
  // The offset is packed into two 16-bit halves: a shift of (-3, 20) gives a low word of 0xFFFD
  // and a high word of 20.
  return MAKELONG(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y));
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  if (!IsWindow(hwnd)) return nullptr;
  if (flags == GA_PARENT) return GetParent(hwnd);
  HWND top = hwnd;
  while ((GetWindowStyle(top) & WS_CHILD) && GetParent(top)) top = GetParent(top);
  return top;
}
