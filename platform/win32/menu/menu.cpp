/*
 * Keeps every menu as a MenuObject in one process-wide handle table keyed by HMENU, and implements
 * the Win32 menu calls over it: creation, recursive destruction, appending, modifying and removing
 * entries, and queries. Most calls that take an item resolve it through FindEntry, which returns
 * the menu that actually holds the entry plus its index, either by position in the given menu or
 * by a depth-bounded command-id search through its sub-menus. A popup entry stores its sub-menu's
 * handle in its id field, and that is the only link between a menu and its sub-menus. A CMenu is
 * tied to a handle through the MenuObject's permanent pointer or an owned temporary, and the
 * object's destructor clears their m_hMenu.
 */
#include "platform/win32/menu/menu.h"

#include <algorithm>

#include "platform/core/bounded_text.h"
#include "platform/win32/menu/menu_object.h"

namespace qv::win32 {
namespace {

// Allocated on first use and never deleted, so lookups made during static destruction still find a
// live table.
HandleTable<HMENU, MenuObject>& Menus() {
  static auto* table = new HandleTable<HMENU, MenuObject>(HandleKind::kMenu);
  return *table;
}

HMENU NewMenu(bool popup) {
  auto m = std::make_shared<MenuObject>();
  m->popup = popup;
  return Menus().Add(std::move(m));
}

// Turns AppendMenuA/ModifyMenuA arguments into a stored entry; only the bits in kEntryBits are
// kept.
MenuEntry MakeEntry(UINT flags, UINT_PTR id, LPCSTR item) {
  MenuEntry e;
  e.flags = flags & kEntryBits;
  // A separator keeps id 0 whatever the caller passed, so GetMenuItemID reports 0 for it.
  e.id = (flags & MF_SEPARATOR) ? 0 : id;
  // With MF_OWNERDRAW the item pointer itself becomes the item data; bitmap and separator entries
  // keep no text, and a null item leaves the text empty.
  if (flags & MF_OWNERDRAW)
    e.data = reinterpret_cast<ULONG_PTR>(item);
  else if (!(flags & (MF_SEPARATOR | MF_BITMAP)) && item)
    e.text = item;
  return e;
}

// A popup entry's id must be the handle of a live menu; entries without MF_POPUP always pass.
bool ValidPopup(UINT flags, UINT_PTR id) {
  return !(flags & MF_POPUP) || FindMenu(reinterpret_cast<HMENU>(id)) != nullptr;
}

// Search order matters: command entries of this menu first, then each sub-menu recursively, and
// only after that popup entries whose handle, cut to UINT, equals the id. Example: id 100 held by
// a sub-menu is found at depth 1 before a depth-0 popup is tried.
std::pair<std::shared_ptr<MenuObject>, int> FindById(const std::shared_ptr<MenuObject>& m, UINT id, int depth) {
  // Menus may (wrongly) contain themselves; the depth bound keeps that finite.
  if (!m || depth > 32) return {nullptr, -1};
  for (size_t i = 0; i < m->entries.size(); ++i) {
    const MenuEntry& e = m->entries[i];
    // Popup entries are skipped here because their id holds a handle, not a command id.
    if (!(e.flags & MF_POPUP) && e.id == id) return {m, static_cast<int>(i)};
  }
  for (const MenuEntry& e : m->entries)
    if (HMENU sub = e.SubMenu()) {
      // A stale sub-menu handle gives FindMenu nullptr, which the recursive call reports as not
      // found.
      auto found = FindById(FindMenu(sub), id, depth + 1);
      if (found.first) return found;
    }
  // A popup entry also answers to its sub-menu's handle as id.
  for (size_t i = 0; i < m->entries.size(); ++i)
    if ((m->entries[i].flags & MF_POPUP) && static_cast<UINT>(m->entries[i].id) == id) return {m, static_cast<int>(i)};
  return {nullptr, -1};
}

void DestroyTree(HMENU menu, int depth) {
  // The removed object stays alive in the local shared_ptr while its entries are walked; the depth
  // limit of 32 bounds the recursion.
  auto m = Menus().Remove(menu);
  if (!m || depth > 32) return;
  for (const MenuEntry& e : m->entries)
    if (HMENU sub = e.SubMenu()) DestroyTree(sub, depth + 1);
}

}  // namespace

// Runs when the last reference to the menu goes; any CMenu still pointing here gets a null m_hMenu
// so it no longer acts on the dead handle.
MenuObject::~MenuObject() {
  if (temporary) temporary->m_hMenu = nullptr;  // the menu is gone already
  if (permanent) permanent->m_hMenu = nullptr;
}

std::shared_ptr<MenuObject> FindMenu(HMENU menu) { return menu ? Menus().Find(menu) : nullptr; }

// With MF_BYPOSITION the item is an index into this menu only, never into sub-menus; otherwise it
// is a command id searched through the whole tree.
std::pair<std::shared_ptr<MenuObject>, int> FindEntry(HMENU menu, UINT item, UINT flags) {
  auto m = FindMenu(menu);
  if (!m) return {nullptr, -1};
  if (flags & MF_BYPOSITION) {
    if (item >= m->entries.size()) return {nullptr, -1};
    return {m, static_cast<int>(item)};
  }
  return FindById(m, item, 0);
}

// WM_DRAWITEM finds its menu in hwndItem, where PopupWindow puts the handle; WM_MEASUREITEM
// carries none, so MeasuringMenu supplies the menu being laid out. Only an attached CMenu gets the
// call, never a temporary one.
BOOL DispatchMenuOwnerDraw(UINT msg, LPARAM lParam) {
  if (msg == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    if (!dis || dis->CtlType != ODT_MENU) return FALSE;
    CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(dis->hwndItem));
    if (!menu) return FALSE;
    menu->DrawItem(dis);
    return TRUE;
  }
  if (msg == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
    if (!mis || mis->CtlType != ODT_MENU) return FALSE;
    CMenu* menu = CMenu::FromHandlePermanent(MeasuringMenu());
    if (!menu) return FALSE;
    menu->MeasureItem(mis);
    return TRUE;
  }
  return FALSE;
}

}  // namespace qv::win32

using namespace qv::win32;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

// FALSE for an unknown or already destroyed handle; otherwise the menu and every sub-menu
// reachable through popup entries leave the table.
BOOL DestroyMenu(HMENU menu) {
  if (!FindMenu(menu)) return FALSE;
  DestroyTree(menu, 0);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return FindMenu(menu) ? TRUE : FALSE; }

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR item) {
  auto m = FindMenu(menu);
  // A menu given as its own sub-menu is refused here.
  if (!m || !ValidPopup(flags, id) || reinterpret_cast<HMENU>(id) == menu) return FALSE;
  m->entries.push_back(MakeEntry(flags, id, item));
  return TRUE;
}

// The position is resolved with the call's own flags, so MF_BYPOSITION picks by index; only the
// check-mark bitmaps survive the replacement.
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR item) {
  auto [owner, index] = FindEntry(menu, position, flags);
  if (!owner || !ValidPopup(flags, id)) return FALSE;
  MenuEntry& e = owner->entries[static_cast<size_t>(index)];
  // A sub-menu that the entry no longer opens goes with it, as on Windows.
  HMENU old = e.SubMenu();
  MenuEntry next = MakeEntry(flags, id, item);
  next.checked = e.checked;
  next.unchecked = e.unchecked;
  e = std::move(next);
  // Runs after the assignment so e already holds the new entry. Example: turning a popup entry
  // into a string entry destroys its former sub-menu tree.
  if (old && old != e.SubMenu()) DestroyMenu(old);
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  auto [owner, index] = FindEntry(menu, position, flags);
  if (!owner) return FALSE;
  // Erases only the entry; a sub-menu it opened stays in the table. FindEntry guarantees a valid
  // index.
  owner->entries.erase(owner->entries.begin() + index);
  return TRUE;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  auto [owner, index] = FindEntry(menu, item, flags);
  if (!owner) return static_cast<UINT>(-1);
  const MenuEntry& e = owner->entries[static_cast<size_t>(index)];
  // Example: a sub-menu of 300 entries and flags MF_POPUP|MF_GRAYED (0x11) give (255 << 8) | 0x11
  // = 0xFF11. A stale sub-menu counts as 0 entries.
  if (HMENU sub = e.SubMenu()) {
    auto s = FindMenu(sub);
    const UINT count = s ? static_cast<UINT>(std::min<size_t>(s->entries.size(), 0xFF)) : 0;
    return (count << 8) | (e.flags & 0xFF);
  }
  return e.flags;
}

HMENU GetSubMenu(HMENU menu, int position) {
  auto m = FindMenu(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->entries.size()) return nullptr;
  HMENU sub = m->entries[static_cast<size_t>(position)].SubMenu();
  // The handle is returned only while it still names a live menu.
  return FindMenu(sub) ? sub : nullptr;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  auto [owner, index] = FindEntry(menu, item, flags);
  if (!owner) return 0;
  const std::string& text = owner->entries[static_cast<size_t>(index)].text;
  // The null-buffer call returns the byte length without copying; CMenu::GetMenuString sizes its
  // buffer this way.
  if (!buffer) return static_cast<int>(text.size());
  if (size <= 0) return 0;
  return static_cast<int>(qv::CopyBoundedText(text, buffer, static_cast<size_t>(size)));
}

UINT GetMenuItemID(HMENU menu, int position) {
  auto m = FindMenu(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->entries.size()) return static_cast<UINT>(-1);
  const MenuEntry& e = m->entries[static_cast<size_t>(position)];
  // A popup's id holds its sub-menu handle, so it reports (UINT)-1 instead.
  return (e.flags & MF_POPUP) ? static_cast<UINT>(-1) : static_cast<UINT>(e.id);
}

int GetMenuItemCount(HMENU menu) {
  auto m = FindMenu(menu);
  return m ? static_cast<int>(m->entries.size()) : -1;
}

namespace {

// These split entry flags into MENUITEMINFO's fType and fState; MF_POPUP is masked out of fType
// both ways, so popup status changes only through MIIM_SUBMENU.
constexpr UINT kTypeBits = MF_BITMAP | MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK | MF_OWNERDRAW | MFT_RADIOCHECK |
                           MF_SEPARATOR;
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;

}  // namespace

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info) {
  if (!info || info->cbSize == 0) return FALSE;
  auto [owner, index] = FindEntry(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!owner) return FALSE;
  const MenuEntry& e = owner->entries[static_cast<size_t>(index)];
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = e.flags & kTypeBits & ~MF_POPUP;
  if (info->fMask & MIIM_STATE) info->fState = e.flags & kStateBits;
  if (info->fMask & MIIM_ID) info->wID = static_cast<UINT>(e.id);
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = e.SubMenu();
  if (info->fMask & MIIM_CHECKMARKS) {
    info->hbmpChecked = e.checked;
    info->hbmpUnchecked = e.unchecked;
  }
  if (info->fMask & MIIM_DATA) info->dwItemData = e.data;
  if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
    // The text is copied up to the caller's cch bytes, then cch is set to the full length, so a
    // caller can compare the two to see truncation.
    qv::CopyBoundedText(e.text, info->dwTypeData, info->cch);
    info->cch = static_cast<UINT>(e.text.size());
  }
  return TRUE;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info) {
  if (!info || info->cbSize == 0) return FALSE;
  auto [owner, index] = FindEntry(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!owner) return FALSE;
  MenuEntry& e = owner->entries[static_cast<size_t>(index)];
  // The sub-menu handle is checked before any field changes, so a failing call leaves the entry
  // untouched.
  if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && !FindMenu(info->hSubMenu)) return FALSE;
  // The type is applied first, so the owner-draw and separator test before the text below sees the
  // new type.
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) e.flags = (e.flags & ~(kTypeBits & ~MF_POPUP)) | (info->fType & kTypeBits & ~MF_POPUP);
  if (info->fMask & MIIM_STATE) e.flags = (e.flags & ~kStateBits) | (info->fState & kStateBits);
  // Ignored for a popup entry because its id holds the sub-menu handle; MIIM_SUBMENU runs
  // afterwards and overwrites the id when both bits are set.
  if (info->fMask & MIIM_ID && !(e.flags & MF_POPUP)) e.id = info->wID;
  if (info->fMask & MIIM_SUBMENU) {
    // A null handle turns the entry back into a command with id 0; unlike ModifyMenuA, a replaced
    // sub-menu is not destroyed.
    e.flags = info->hSubMenu ? (e.flags | MF_POPUP) : (e.flags & ~MF_POPUP);
    e.id = reinterpret_cast<UINT_PTR>(info->hSubMenu);
  }
  if (info->fMask & MIIM_CHECKMARKS) {
    e.checked = info->hbmpChecked;
    e.unchecked = info->hbmpUnchecked;
  }
  if (info->fMask & MIIM_DATA) e.data = info->dwItemData;
  if ((info->fMask & (MIIM_STRING | MIIM_TYPE)) && !(e.flags & (MF_OWNERDRAW | MF_SEPARATOR)))
    e.text = info->dwTypeData ? info->dwTypeData : "";
  return TRUE;
}

const CRuntimeClass CMenu::classCMenu = {"CMenu", nullptr};
const CRuntimeClass* CMenu::GetRuntimeClass() const { return &classCMenu; }

CMenu::~CMenu() { DestroyMenu(); }

// Only the attached object; temporaries made by FromHandle are never returned here.
CMenu* CMenu::FromHandlePermanent(HMENU menu) {
  auto m = FindMenu(menu);
  return m ? m->permanent : nullptr;
}

// Prefers the attached object; otherwise one temporary CMenu per menu is made and owned by the
// MenuObject, so repeated calls return the same pointer until the menu is destroyed.
CMenu* CMenu::FromHandle(HMENU menu) {
  auto m = FindMenu(menu);
  if (!m) return nullptr;
  if (m->permanent) return m->permanent;
  if (!m->temporary) {
    m->temporary = std::make_unique<CMenu>();
    m->temporary->m_hMenu = menu;
  }
  return m->temporary.get();
}

BOOL CMenu::Attach(HMENU menu) {
  auto m = FindMenu(menu);
  // Fails when this object already holds a handle or another object is attached, so a menu has at
  // most one permanent CMenu.
  if (!m || m_hMenu || m->permanent) return FALSE;
  m_hMenu = menu;
  m->permanent = this;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  // The permanent pointer is cleared only when it is this object; m_hMenu is cleared and returned
  // even for a stale handle.
  if (auto m = FindMenu(menu); m && m->permanent == this) m->permanent = nullptr;
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Detaching first leaves m_hMenu null before the menu and its sub-menus are removed.
  return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  // Two passes: the length first, then a copy into length + 1 bytes. Example: "Open\tCtrl+O" is 11
  // bytes, so a 12-byte buffer. A missing entry gives 0 both times and empty text.
  const int length = ::GetMenuStringA(m_hMenu, item, nullptr, 0, flags);
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  const int copied = ::GetMenuStringA(m_hMenu, item, buffer.data(), length + 1, flags);
  text = CString(buffer.data(), copied);
  return copied;
}
