/*
 * Links window objects to window handles through the layer's per-window record (Lookup), which has
 * three slots: cwnd for the object that takes the window's messages, permanent for one that is
 * only attached, and temporary for an object made on demand. WindowProc gets every message of a
 * routed window and tries, in order, the message-map chain (OnWndMsg), reflection to the sending
 * control, and the window's own procedure. It detaches the object on WM_NCDESTROY. CreateEx hands
 * the object to the layer through BindCreatingWindow for the length of CreateWindowExA. CPaintDC
 * and CClientDC get a DC in their constructors and give it back in their destructors.
 */
#include "platform/win32/cwnd.h"

#include <vector>

#include "platform/win32/menu/menu.h"
#include "platform/win32/window_object.h"

using qv::win32::Lookup;

const CRuntimeClass CWnd::classCWnd = {"CWnd", nullptr};

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  // The walk starts at the class itself, so a class counts as derived from itself.
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return TRUE;
  return FALSE;
}

const CRuntimeClass* CWnd::GetRuntimeClass() const { return &classCWnd; }

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  using ThisClass = CWnd;
  // What the framework does for every window when no map takes the message.
  static const AFX_MSGMAP_ENTRY entries[] = {ON_WM_DRAWITEM() ON_WM_MEASUREITEM(){0, 0, 0, 0, 0, nullptr}};
  // A null pfnGetBaseMap ends the base-map search at CWnd.
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::~CWnd() {
  if (!m_hWnd) return;
  auto w = Lookup(m_hWnd);
  // Only the object that takes the messages destroys the window; an object that is only attached
  // leaves it alive.
  if (w && m_routed && w->cwnd == this) {
    // The window must not outlive the object its messages go to.
    ::DestroyWindow(m_hWnd);
    // If the record still names this object after destruction, it is cleared so that no later
    // message reaches a dying object.
    if (auto still = Lookup(m_hWnd); still && still->cwnd == this) still->cwnd = nullptr;
  }
  if (auto left = Lookup(m_hWnd); left && left->permanent == this) left->permanent = nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  auto w = Lookup(hwnd);
  if (!w) return nullptr;
  // A routing object wins over an attached one.
  return w->cwnd ? w->cwnd : w->permanent;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  auto w = Lookup(hwnd);
  if (!w) return nullptr;
  if (CWnd* p = w->cwnd ? w->cwnd : w->permanent) return p;
  // The temporary is made once and kept in the record, so repeated calls return the same object.
  if (!w->temporary) {
    w->temporary = std::make_unique<CWnd>();
    w->temporary->m_hWnd = hwnd;
  }
  return w->temporary.get();
}

CScrollBar* CWnd::ScrollBarOf(HWND hwnd) {
  // A window's own scroll bars come with no handle.
  return hwnd ? static_cast<CScrollBar*>(FromHandle(hwnd)) : nullptr;
}

BOOL CWnd::Attach(HWND hwnd) {
  auto w = Lookup(hwnd);
  if (!w || m_hWnd) return FALSE;
  m_hWnd = hwnd;
  // An attached object never displaces a routing one, yet m_hWnd is set and TRUE returned either
  // way.
  if (!w->cwnd) w->permanent = this;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (auto w = Lookup(hwnd)) {
    if (w->cwnd == this) w->cwnd = nullptr;
    if (w->permanent == this) w->permanent = nullptr;
  }
  m_hWnd = nullptr;
  m_routed = false;
  return hwnd;
}

void CWnd::BindHandle(HWND hwnd) {
  auto w = Lookup(hwnd);
  if (!w) return;
  m_hWnd = hwnd;
  m_routed = true;
  w->cwnd = this;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  auto w = Lookup(hwnd);
  // Fails when the object already has a window or another object takes this window's messages.
  if (!w || m_hWnd || (w->cwnd && w->cwnd != this)) return FALSE;
  BindHandle(hwnd);
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, void*) {
  return CreateEx(0, className, windowName, style, rect, parent, id, nullptr);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* param) {
  if (m_hWnd) return FALSE;
  qv::win32::BindCreatingWindow(this);
  // Rect edges become a size: {10,20,110,70} gives 100×50.
  HWND hwnd = ::CreateWindowExA(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, static_cast<int>(id), param);
  // Cleared whether or not creation succeeded.
  qv::win32::BindCreatingWindow(nullptr);
  return hwnd ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(msg, wParam, lParam, &result) && !ReflectToChild(msg, wParam, lParam, &result))
    result = DefWindowProc(msg, wParam, lParam);
  // Runs after the handlers, so WM_NCDESTROY handlers still see the object bound; PostNcDestroy is
  // the last call on it here.
  if (msg == WM_NCDESTROY) {
    // The window is gone: the object no longer speaks for it.
    Detach();
    PostNcDestroy();
  }
  return result;
}

namespace {

bool Matches(const AFX_MSGMAP_ENTRY& e, UINT msg, WPARAM wParam) {
  // nLastMessage 0 makes the entry a single message.
  const UINT last = e.nLastMessage ? e.nLastMessage : e.nMessage;
  if (msg < e.nMessage || msg > last) return false;
  // Non-command entries match on the message range alone; command entries also need the code in
  // HIWORD and the id in range, e.g. ON_COMMAND(100) matches a wParam of 100.
  if (msg != WM_COMMAND && msg != WM_REFLECT_BASE + WM_COMMAND) return true;
  const UINT id = LOWORD(wParam);
  return HIWORD(wParam) == e.nCode && id >= e.nID && id <= e.nLastID;
}

}  // namespace

BOOL CWnd::OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // A control's notification goes to the control's own reflection entry first.
  if (msg == WM_COMMAND && lParam) {
    // lParam is the control's handle; only objects routed to or attached to that handle get the
    // reflection, and the check against this stops a window reflecting to itself.
    if (CWnd* child = FromHandlePermanent(reinterpret_cast<HWND>(lParam)); child && child != this) {
      LRESULT ignored = 0;
      if (child->OnChildNotify(msg, wParam, lParam, &ignored)) {
        *result = 0;
        return TRUE;
      }
    }
  }
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
      if (!Matches(*e, msg, wParam)) continue;
      // m_current is saved and restored, so a message handled inside this handler does not leave
      // Default() replaying the inner message.
      const MSG saved = m_current;
      m_current = MSG{m_hWnd, msg, wParam, lParam, 0, POINT{0, 0}};
      LRESULT r = 0;
      const BOOL handled = e->pfn(this, wParam, lParam, &r);
      m_current = saved;
      // An entry returning FALSE lets the search go on, into the base maps too.
      if (handled) {
        *result = r;
        return TRUE;
      }
    }
  }
  return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::CallWindowProc(::GetWindowProc(m_hWnd), m_hWnd, msg, wParam, lParam);
}

// Replays the message recorded by OnWndMsg; outside a handler m_current is all zero.
LRESULT CWnd::Default() { return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam); }

void CWnd::GetWindowText(CString& text) const {
  const int length = GetWindowTextLength();
  // One extra byte for the terminator; the copy may be shorter than the reported length.
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  const int copied = ::GetWindowTextA(m_hWnd, buffer.data(), length + 1);
  text = CString(buffer.data(), copied);
}

void CWnd::ScreenToClient(RECT* r) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r->right));
}

namespace {

// FALSE when the bits stay as they are.
BOOL ModifyBits(HWND hwnd, DWORD before, DWORD remove, DWORD add, void (*set)(HWND, DWORD)) {
  // Example: before 0x0F, remove 0x03, add 0x10 gives 0x1C.
  const DWORD after = (before & ~remove) | add;
  if (after == before) return FALSE;
  set(hwnd, after);
  return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  return ModifyBits(m_hWnd, GetStyle(), remove, add, ::SetWindowStyle);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  return ModifyBits(m_hWnd, GetExStyle(), remove, add, ::SetWindowExStyle);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC() {
  // EndPaint deletes the DC itself.
  Detach();
  ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }

// Detach returns the HDC, so the wrapper is unlinked before the DC is released.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT mis) {
  // Default processing runs only when the menu owner-draw dispatch did not take the item.
  if (!qv::win32::DispatchMenuOwnerDraw(WM_MEASUREITEM, reinterpret_cast<LPARAM>(mis))) Default();
}
