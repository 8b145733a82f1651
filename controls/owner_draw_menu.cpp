/*
 * Builds owner-drawn menus in which each entry's item data points to a COwnerDrawMenuData record,
 * holding its text, flags and command id, owned by the menu object's m_items. Menus come from a
 * menu resource or from AppendItem; each popup is its own COwnerDrawMenu whose handle doubles as
 * the entry's id and is listed per menu and process-wide. SyncItemsWithMenu re-pairs records with
 * entries after the menu changes underneath, which MatchMenuChar needs for mnemonics.
 * DestroyMenuAndItems tears down records, popups and owned check images together.
 */
#include "controls/owner_draw_menu.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "controls/owner_draw_menu_font.h"
#include "controls/shortcut_padding.h"
#include "platform/win32/menu/menu_template.h"
#include "platform/win32/system/system.h"

IMPLEMENT_DYNAMIC(COwnerDrawMenu, CMenu)

// Initialised in this order before main: the image list, its ids, the shell
// type, the sub-menu list.
CImageList COwnerDrawMenu::s_imageList;
std::vector<int> COwnerDrawMenu::s_imageIds;
// Probed once during static initialisation; MeasureItem tests it against 0, 2 and 7 to choose text
// measurement and margins.
int COwnerDrawMenu::s_shellType = COwnerDrawMenu::ProbeShellType();
std::vector<HMENU> COwnerDrawMenu::s_subMenus;
BOOL COwnerDrawMenu::s_themeProbed = FALSE;
BOOL COwnerDrawMenu::s_classicTheme = FALSE;

namespace {

// Popup entries keep their sub-menu handle in the command-id slot, so these convert between the
// two forms.
UINT HandleId(HMENU menu) { return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(menu)); }
HMENU IdHandle(UINT id) { return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)); }

// Erases every copy of the handle; walking downward, an erase at i never shifts the indexes still
// to be visited.
void RemoveAll(std::vector<HMENU>& list, HMENU menu) {
  // From the end, as the list is searched elsewhere from the front.
  for (size_t i = list.size(); i-- > 0;)
    if (list[i] == menu) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

// The text before the last tab (all of it without one), and the rest from
// that tab on (empty without one).
std::pair<std::string, std::string> SplitAtLastTab(const std::string& text) {
  // Example: "Open<tab>Ctrl+O" gives "Open" and "<tab>Ctrl+O"; the second part keeps its tab so
  // the two rejoin unchanged.
  const size_t tab = text.rfind('\t');
  if (tab == std::string::npos) return {text, std::string()};
  return {text.substr(0, tab), text.substr(tab)};
}

// Pixel width in the DC's current font; a failed call leaves the zeroed size, so 0.
int TextWidth(CDC& dc, const std::string& text) {
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

}  // namespace

void COwnerDrawMenuData::SetTextW(const WCHAR* text) {
  m_text.reset();
  if (!text) return;
  const size_t n = static_cast<size_t>(lstrlenW(text)) + 1;
  m_text = std::make_unique<WCHAR[]>(n);
  std::copy(text, text + n, m_text.get());
}

void COwnerDrawMenuData::SetTextA(const char* text) {
  if (!text) {
    SetTextW(nullptr);
    return;
  }
  // This first call only sizes the buffer, terminator included; a failed conversion leaves no text
  // rather than a partial one.
  const int n = MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, nullptr, 0);
  if (n <= 0) {
    SetTextW(nullptr);
    return;
  }
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, wide.data(), n);
  SetTextW(wide.c_str());
}

CString COwnerDrawMenuData::GetTextA() const {
  if (!m_text) return CString();
  const int n = WideCharToMultiByte(CP_THREAD_ACP, 0, m_text.get(), -1, nullptr, 0, nullptr, nullptr);
  // A count of 1 is the terminator alone, so empty text gives an empty CString without a second
  // call.
  if (n <= 1) return CString();
  std::string narrow(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_THREAD_ACP, 0, m_text.get(), -1, narrow.data(), n, nullptr, nullptr);
  return CString(narrow.c_str());
}

COwnerDrawMenu::~COwnerDrawMenu() { DestroyMenuAndItems(); }

BOOL COwnerDrawMenu::LoadMenuById(UINT id) { return LoadMenuFromResource(MAKEINTRESOURCEA(static_cast<WORD>(id))); }

BOOL COwnerDrawMenu::LoadMenuFromResource(LPCTSTR name) {
  // Looks in the resource module first, then the executable; module must follow whichever found
  // the resource, as LoadResource and SizeofResource need it.
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC info = FindResourceA(module, name, RT_MENU);
  if (!info) {
    module = nullptr;
    info = FindResourceA(nullptr, name, RT_MENU);
  }
  HGLOBAL data = info ? LoadResource(module, info) : nullptr;
  if (!data) return FALSE;

  // The old menu, records and popups go only once the resource is loaded, so a missing resource
  // leaves the current menu intact.
  DestroyMenuAndItems();
  if (!Attach(::CreateMenu())) return FALSE;

  // The walk never passes the resource's end: a template cut short, or one
  // whose entries do not end, leaves no half-built menu. Each menu lines up
  // its shortcuts after its last entry.
  using qv::win32::MenuTemplateEntry;
  const bool whole = qv::win32::WalkMenuTemplate<COwnerDrawMenu*>(
      LockResource(data), SizeofResource(module, info), this,
      {.append =
           [](COwnerDrawMenu* menu, const MenuTemplateEntry& entry) {
             menu->AppendItem(entry.caption.c_str(), entry.flags, entry.id);
           },
       .open =
           [this](COwnerDrawMenu* menu, const MenuTemplateEntry& entry) {
             // Each popup shares its parent's check images but marks them borrowed, so only the
             // lending menu deletes them.
             auto* popup = new COwnerDrawMenu;
             popup->m_checkImageNormal = m_checkImageNormal;
             popup->m_checkImageSelected = m_checkImageSelected;
             popup->m_checkImages = m_checkImages;
             popup->m_checkImagesBorrowed = TRUE;
             popup->Attach(::CreatePopupMenu());
             // Owned from here on by the entry that opens it (DestroyMenuAndItems).
             menu->AppendItem(entry.caption.c_str(), entry.flags, HandleId(popup->m_hMenu));
             return popup;
           },
       .ended = [](COwnerDrawMenu* menu) { menu->AlignShortcutText(); }});
  if (!whole) {
    DestroyMenuAndItems();
    return FALSE;
  }

  // The top level shows plain strings; the popups' entries stay owner-drawn.
  const int count = ::GetMenuItemCount(m_hMenu);
  // Entry i pairs with record i because the walk appended both in the same order; the size check
  // guards a mismatch.
  for (int i = 0; i < count && i < static_cast<int>(m_items.size()); ++i) {
    COwnerDrawMenuData& item = *m_items[static_cast<size_t>(i)];
    const CString text = item.GetTextA();
    if (HMENU sub = ::GetSubMenu(m_hMenu, i)) {
      item.m_flags = MF_BYPOSITION | MF_POPUP;
      ::ModifyMenuA(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text);
    } else {
      item.m_flags = MF_BYPOSITION;
      ::ModifyMenuA(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION, item.m_commandId, text);
    }
  }
  m_plainTopLevel = TRUE;
  return TRUE;
}

BOOL COwnerDrawMenu::AppendItem(const WCHAR* text, UINT flags, UINT id) {
  // Id 0 always makes a separator, keeping only MF_BYPOSITION from the caller's flags; every entry
  // is owner-drawn.
  if (id == 0)
    flags = (flags & MF_BYPOSITION) | MF_SEPARATOR | MF_OWNERDRAW;
  else
    flags |= MF_OWNERDRAW;
  // The popup's handle goes into the shared list IsKnownSubMenu searches and into this menu's list
  // that DestroyMenuAndItems tears down.
  if (flags & MF_POPUP) {
    s_subMenus.push_back(IdHandle(id));
    m_subMenus.push_back(IdHandle(id));
  }
  auto item = std::make_unique<COwnerDrawMenuData>();
  item->SetTextW(text);
  item->m_sharedImageIndex = FindImageIndex(id);
  item->m_flags = flags;
  item->m_commandId = id;
  // The record's address becomes the entry's item data; the unique_ptr keeps it fixed while
  // m_items grows.
  COwnerDrawMenuData* record = item.get();
  m_items.push_back(std::move(item));
  const BOOL appended = ::AppendMenuA(m_hMenu, flags, id, reinterpret_cast<LPCSTR>(record));
  if (m_plainTopLevel) MakePopupsPlainText();
  return appended;
}

// Builds a fresh record and points the entry at it; the caller takes ownership and must keep the
// record alive while the entry names it. Without MF_OWNERDRAW no item data is passed.
std::unique_ptr<COwnerDrawMenuData> COwnerDrawMenu::ModifyItem(UINT position, UINT flags, UINT id,
                                                               const CString& text) {
  auto item = std::make_unique<COwnerDrawMenuData>();
  item->SetTextA(text);
  item->m_flags = flags;
  item->m_commandId = id;
  ::ModifyMenuA(m_hMenu, position, flags, id,
                (flags & MF_OWNERDRAW) ? reinterpret_cast<LPCSTR>(item.get()) : nullptr);
  return item;
}

// Indexes records, not menu positions; the two agree after SyncItemsWithMenu.
BOOL COwnerDrawMenu::GetItemText(int index, CString& text) const {
  if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return FALSE;
  text = m_items[static_cast<size_t>(index)]->GetTextA();
  return TRUE;
}

// Marks the first unclaimed match, so several entries sharing an id, such as separators with id 0,
// each get their own record.
COwnerDrawMenuData* COwnerDrawMenu::ClaimItemById(UINT id) {
  for (auto& item : m_items)
    if (item && !item->m_claimed && item->m_commandId == id) {
      item->m_claimed = TRUE;
      return item.get();
    }
  return nullptr;
}

void COwnerDrawMenu::DeleteUnclaimedItems() {
  std::erase_if(m_items, [](const std::unique_ptr<COwnerDrawMenuData>& item) { return item && !item->m_claimed; });
}

// Rebuilds m_items so record i belongs to menu position i, reusing records by id (the sub-menu
// handle for popups) and making new ones where none match.
void COwnerDrawMenu::SyncItemsWithMenu() {
  for (auto& item : m_items) item->m_claimed = FALSE;
  std::vector<COwnerDrawMenuData*> order;  // the new list, in position order
  std::vector<std::unique_ptr<COwnerDrawMenuData>> made;
  for (int i = 0; i < static_cast<int>(GetMenuItemCount()); ++i) {
    const UINT position = static_cast<UINT>(i);
    const UINT state = GetMenuState(position, MF_BYPOSITION);
    COwnerDrawMenuData* record = nullptr;
    CString caption;
    if (state & MF_POPUP) {
      CMenu* sub = GetSubMenu(i);
      const UINT handle = sub ? HandleId(sub->m_hMenu) : 0;
      record = ClaimItemById(handle);
      GetMenuString(position, caption, MF_BYPOSITION);
      if (!record) {
        made.push_back(ModifyItem(position, (state & 0xEF) | MF_BYPOSITION | MF_OWNERDRAW | MF_POPUP, handle, caption));
        record = made.back().get();
      } else if (!caption.IsEmpty()) {
        record->SetTextA(caption);
      }
    } else if (state & MF_SEPARATOR) {
      record = ClaimItemById(0);
      if (!record) {
        made.push_back(ModifyItem(position, state | MF_BYPOSITION | MF_OWNERDRAW | MF_SEPARATOR, 0, CString()));
        record = made.back().get();
      } else {
        // By position, as every other entry here: the record's own flags would
        // name a command id equal to the position and could change that entry.
        ::ModifyMenuA(m_hMenu, position, record->m_flags | MF_BYPOSITION, 0, reinterpret_cast<LPCSTR>(record));
      }
    } else {
      const UINT id = GetMenuItemID(i);
      record = ClaimItemById(id);
      GetMenuString(position, caption, MF_BYPOSITION);
      if (record) {
        record->m_flags = state | MF_BYPOSITION | MF_OWNERDRAW;
        if (!caption.IsEmpty()) record->SetTextA(caption);
        ::ModifyMenuA(m_hMenu, position, record->m_flags, id, reinterpret_cast<LPCSTR>(record));
      } else {
        made.push_back(ModifyItem(position, state | MF_BYPOSITION | MF_OWNERDRAW, id, caption));
        record = made.back().get();
      }
    }
    order.push_back(record);
  }
  // New records sit in made, not m_items, so this removes only old records whose entry is gone.
  DeleteUnclaimedItems();
  std::vector<std::unique_ptr<COwnerDrawMenuData>> next;
  // Records are moved by address from whichever list holds them; order fixes the final positions.
  for (COwnerDrawMenuData* record : order) {
    auto take = [record](std::vector<std::unique_ptr<COwnerDrawMenuData>>& from) {
      for (auto& owned : from)
        if (owned.get() == record) return std::move(owned);
      return std::unique_ptr<COwnerDrawMenuData>();
    };
    auto owned = take(m_items);
    if (!owned) owned = take(made);
    if (owned) next.push_back(std::move(owned));
  }
  m_items = std::move(next);
}

// Answers WM_MENUCHAR for popups of this class by searching each caption, case-insensitively, for
// "&" plus the typed character narrowed to the thread code page. Example: typing O with caption
// "&Open" finds "&o" in "&open" and returns that index with MNC_EXECUTE; 0 leaves the key to
// default handling.
LRESULT COwnerDrawMenu::MatchMenuChar(UINT character, UINT flags, CMenu* menu) {
  if (!menu || !menu->IsKindOf(RUNTIME_CLASS(COwnerDrawMenu)) || !(flags & MF_POPUP)) return 0;
  auto* self = static_cast<COwnerDrawMenu*>(menu);
  const WCHAR wide[2] = {static_cast<WCHAR>(character), L'\0'};
  char narrow[8] = {};
  WideCharToMultiByte(CP_THREAD_ACP, 0, wide, 1, narrow, sizeof(narrow) - 1, nullptr, nullptr);
  CString key = CString("&") + narrow;
  key.MakeLower();
  // A count mismatch means entries changed without records; syncing realigns indexes with
  // positions before the search.
  if (self->GetMenuItemCount() != self->m_items.size()) self->SyncItemsWithMenu();
  const int count = static_cast<int>(self->GetMenuItemCount());
  for (int i = 0; i < count; ++i) {
    CString caption;
    if (!self->GetItemText(i, caption)) continue;
    caption.MakeLower();
    if (caption.Find(key) >= 0) return MAKELONG(static_cast<WORD>(i), static_cast<WORD>(MNC_EXECUTE));
  }
  return 0;
}

BOOL COwnerDrawMenu::IsKnownSubMenu(HMENU menu) {
  return std::find(s_subMenus.begin(), s_subMenus.end(), menu) != s_subMenus.end() ? TRUE : FALSE;
}

int COwnerDrawMenu::FindImageIndex(UINT id) {
  for (size_t i = 0; i < s_imageIds.size(); ++i)
    if (static_cast<UINT>(s_imageIds[i]) == id) return static_cast<int>(i);
  return -1;
}

// TRUE when slots index, index+1 and index+2 hold the same id. Example: ids {5, 5, 5} give TRUE at
// 0, while index 1 fails the bounds check since 3 >= 3.
BOOL COwnerDrawMenu::HasImageTriple(int index) {
  if (index < 0 || static_cast<size_t>(index) + 2 >= s_imageIds.size()) return FALSE;
  const auto i = static_cast<size_t>(index);
  return s_imageIds[i] == s_imageIds[i + 1] && s_imageIds[i] == s_imageIds[i + 2] ? TRUE : FALSE;
}

int COwnerDrawMenu::ProbeShellType() {
  const DWORD version = GetVersion();
  auto info = std::make_unique<OSVERSIONINFOA>();
  *info = OSVERSIONINFOA{};
  info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  if (version & 0x80000000u) {
    if (LOBYTE(version) < 4) return 0;
    if (!GetVersionExA(info.get())) return 2;
    if (info->dwMajorVersion == 4 && info->dwMinorVersion == 10) return 3;
    if (info->dwMajorVersion == 4 && info->dwMinorVersion == 90) return 4;
    return 2;
  }
  if (!GetVersionExA(info.get())) return 1;
  if (info->dwMajorVersion == 4) return 5;
  if (info->dwMajorVersion == 5 && info->dwMinorVersion == 0) return 6;
  if (info->dwMajorVersion == 5 && info->dwMinorVersion == 1) return 7;
  return 1;
}

// Lines up shortcuts in a column: the widest label (text before the last tab plus a space) over
// all records sets the target, and each tabbed label is padded towards it in the menu font.
// Example: with "Open<tab>Ctrl+O" and "Save As<tab>Ctrl+S", "Open" is padded towards the width of
// "Save As ".
void COwnerDrawMenu::AlignShortcutText() {
  qv::controls::MenuFontDC dc(true);
  int widest = 0;
  for (const auto& item : m_items) {
    const std::string label = SplitAtLastTab(item->GetTextA().str()).first + " ";
    widest = std::max(widest, TextWidth(dc.dc(), label));
  }
  for (auto& item : m_items) {
    const std::string text = item->GetTextA().str();
    if (text.find('\t') == std::string::npos) continue;
    const auto [label, rest] = SplitAtLastTab(text);
    const std::string padded =
        qv::controls::PadLabel(label, widest, [&dc](const std::string& s) { return TextWidth(dc.dc(), s); });
    item->SetTextA((padded + rest).c_str());
  }
}

// For a plain top level, the first non-empty entry text equal to a record's text gives position
// minus record index, clamped at 0. Example: a match at position 2 with record 0 gives 2.
int COwnerDrawMenu::GetItemPositionOffset() const {
  if (!m_plainTopLevel) return 0;
  const int count = ::GetMenuItemCount(m_hMenu);
  for (int position = 0; position < count; ++position) {
    CString text;
    GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
    if (text.IsEmpty()) continue;
    for (size_t j = 0; j < m_items.size(); ++j) {
      if (m_items[j]->GetTextA() == text) {
        const int offset = position - static_cast<int>(j);
        return offset < 0 ? 0 : offset;
      }
    }
  }
  return 0;
}

// Re-plains each popup entry, record j at position offset+j, so the top level keeps plain strings
// after an append.
void COwnerDrawMenu::MakePopupsPlainText() {
  const int offset = GetItemPositionOffset();
  const int count = ::GetMenuItemCount(m_hMenu);
  for (size_t j = 0; j < m_items.size() && offset + static_cast<int>(j) < count; ++j) {
    const int position = offset + static_cast<int>(j);
    HMENU sub = ::GetSubMenu(m_hMenu, position);
    if (!sub) continue;
    m_items[j]->m_flags = MF_BYPOSITION | MF_POPUP;
    ::ModifyMenuA(m_hMenu, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                  m_items[j]->GetTextA());
  }
}

// The margin is 7 only for shell type 7 without the classic theme, 4 otherwise; a null record
// measures as empty text.
void COwnerDrawMenu::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  if (!mis) return;
  const bool xp = s_shellType == 7 && !IsWindowsClassicTheme();
  const int margin = xp ? 7 : 4;
  const auto* item = reinterpret_cast<const COwnerDrawMenuData*>(mis->itemData);
  if (item && (item->m_flags & MF_SEPARATOR)) {
    // Separators take half height. Example: SM_CYMENU 19, icon height 16, margin 4 gives max(9,
    // 10) = 10.
    mis->itemWidth = 0;
    mis->itemHeight = static_cast<UINT>(std::max(GetSystemMetrics(SM_CYMENU) / 2, (m_iconHeight + margin) / 2));
    return;
  }
  qv::controls::MenuFontDC dc(s_shellType >= 2);
  const WCHAR* text = item && item->GetTextW() ? item->GetTextW() : L"";
  const int length = lstrlenW(text);
  int width = 0;
  if (s_shellType != 0) {
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc.dc(), text, length, &size);
    width = size.cx;
  } else {
    // Shell type 0 measures with DrawText, then adds 3 pixels and three average character widths.
    // Example: 50 pixels over 5 characters gives 53 + 3 * 10 = 83.
    RECT r{0, 0, 0, 0};
    DrawTextW(dc.dc(), text, length, &r, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    width = r.right - r.left + 3;
    if (length > 0) width += 3 * (width / length);
  }
  // Example, with the 4-pixel margin: icon width 16 and text 60 give 2 * 16 + 1 + 60 = 93.
  mis->itemWidth = static_cast<UINT>(xp ? width + m_iconWidth + 8 + 7 : 2 * m_iconWidth + 1 + width);
  mis->itemHeight = static_cast<UINT>(std::max(GetSystemMetrics(SM_CYMENU), m_iconHeight + margin));
}

// Removes this menu's and each popup's handle from the shared list and deletes popups of this
// class, whose destructors repeat this a level down; then records, owned check images and the menu
// itself go.
BOOL COwnerDrawMenu::DestroyMenuAndItems() {
  RemoveAll(s_subMenus, m_hMenu);
  for (size_t i = m_subMenus.size(); i-- > 0;) {
    const HMENU sub = m_subMenus[i];
    RemoveAll(s_subMenus, sub);
    CMenu* object = CMenu::FromHandle(sub);
    if (object && object->IsKindOf(RUNTIME_CLASS(COwnerDrawMenu))) delete object;
  }
  m_subMenus.clear();
  m_items.clear();
  if (m_checkImages && !m_checkImagesBorrowed) {
    delete m_checkImages;
    m_checkImages = nullptr;
  }
  return CMenu::DestroyMenu();
}
