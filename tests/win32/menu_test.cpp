// Menus: entries and their flags, handles, templates within their size, raw
// resources, CMenu objects, and owner drawing through the framework.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/application.h"
#include "platform/win32/cwnd.h"
#include "platform/win32/menu/menu.h"
#include "platform/win32/menu/menu_template.h"
#include "tests/support/menu_template_builder.h"

namespace {

using qv::testing::MenuTemplateBuilder;
// Marks an entry as the last of its menu for the builder's Popup and Item.
constexpr WORD kEnd = MenuTemplateBuilder::kEnd;

// The buffer is zeroed, so a failed lookup gives "" and captions longer than 63 characters are
// cut.
std::string Text(HMENU menu, UINT item, UINT flags) {
  char buffer[64] = {};
  GetMenuStringA(menu, item, buffer, sizeof(buffer), flags);
  return buffer;
}

TEST(Menu, EntriesKeepTheirFlagsAndAnswerByPositionOrCommand) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(file, MF_STRING, 101, "&Open\tCtrl+O"));
  ASSERT_TRUE(AppendMenuA(file, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenuA(file, MF_STRING | MF_CHECKED | MFT_RADIOCHECK, 102, "&Fast"));
  ASSERT_TRUE(AppendMenuA(file, MF_STRING | MF_GRAYED, 103, "E&xit"));
  // For MF_POPUP the sub-menu's handle travels in the id argument.
  ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File"));
  ASSERT_TRUE(AppendMenuA(bar, MF_STRING, 200, "&Help"));

  EXPECT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  EXPECT_EQ(GetSubMenu(bar, 1), nullptr);
  EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1)) << "a popup has no command id";
  EXPECT_EQ(GetMenuItemID(file, 1), 0u) << "a separator";
  EXPECT_EQ(GetMenuItemID(file, 2), 102u);
  // For a popup, the high byte holds its entry count: (4 << 8) | MF_POPUP.
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), (4u << 8) | MF_POPUP) << "entry count in the high byte";
  EXPECT_EQ(GetMenuState(bar, 102, MF_BYCOMMAND), MF_CHECKED | MFT_RADIOCHECK) << "found inside the sub-menu";
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(file, 103, MF_BYCOMMAND), MF_GRAYED);
  // An unknown command, like the position 4 past the last entry, gives -1.
  EXPECT_EQ(GetMenuState(file, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenuState(file, 4, MF_BYPOSITION), static_cast<UINT>(-1));
  EXPECT_EQ(Text(bar, 101, MF_BYCOMMAND), "&Open\tCtrl+O");

  char small[4] = {};
  // A 4-byte buffer holds 3 characters and the terminator, so the result is "&Op" and the count
  // returned is 3.
  EXPECT_EQ(GetMenuStringA(file, 0, small, sizeof(small), MF_BYPOSITION), 3) << "cut to size - 1";
  EXPECT_STREQ(small, "&Op");
  // "&Open\tCtrl+O" is 12 characters: the tab counts as one.
  EXPECT_EQ(GetMenuStringA(file, 0, nullptr, 0, MF_BYPOSITION), 12) << "the length with no buffer";

  // Found by command through the bar. The entry becomes id 104 with only MF_STRING, which drops
  // MF_GRAYED.
  ASSERT_TRUE(ModifyMenuA(bar, 103, MF_BYCOMMAND | MF_STRING, 104, "&Quit"));
  EXPECT_EQ(GetMenuItemID(file, 3), 104u);
  EXPECT_EQ(GetMenuState(file, 3, MF_BYPOSITION), 0u) << "a modified entry takes the new flags";

  MENUITEMINFOA info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STATE | MIIM_FTYPE;
  ASSERT_TRUE(GetMenuItemInfoA(bar, 0, TRUE, &info));
  EXPECT_EQ(info.hSubMenu, file);
  // The id of a popup entry is its sub-menu handle, cut to UINT.
  EXPECT_EQ(info.wID, static_cast<UINT>(reinterpret_cast<UINT_PTR>(file))) << "a popup's id is its sub-menu";
  info.fMask = MIIM_STATE | MIIM_FTYPE;
  // FALSE means the second argument is a command id, not a position.
  ASSERT_TRUE(GetMenuItemInfoA(bar, 102, FALSE, &info));
  // The state and the type come back apart: MFS_CHECKED in fState and MFT_RADIOCHECK in fType.
  EXPECT_EQ(info.fState, MFS_CHECKED);
  EXPECT_EQ(info.fType, MFT_RADIOCHECK);
  // With a size of 0 the structure is refused.
  info.cbSize = 0;
  EXPECT_FALSE(GetMenuItemInfoA(bar, 102, FALSE, &info));

  ASSERT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(IsMenu(file)) << "sub-menus go with their menu";
  EXPECT_FALSE(AppendMenuA(file, MF_STRING, 1, "x")) << "a stale handle fails";
  // A stale handle counts as -1 entries.
  EXPECT_EQ(GetMenuItemCount(file), -1);
  HMENU next = CreatePopupMenu();
  EXPECT_NE(next, file);
  EXPECT_NE(next, bar) << "handles are never reused";
  DestroyMenu(next);
}

TEST(Menu, OwnerDrawnEntriesCarryTheirItemDataAndNoText) {
  HMENU menu = CreatePopupMenu();
  int record = 0;
  // With MF_OWNERDRAW the last argument is stored as item data, here the address of record, not
  // read as text.
  ASSERT_TRUE(AppendMenuA(menu, MF_OWNERDRAW, 7, reinterpret_cast<LPCSTR>(&record)));
  MENUITEMINFOA info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_DATA | MIIM_FTYPE;
  ASSERT_TRUE(GetMenuItemInfoA(menu, 7, FALSE, &info));
  EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>(&record));
  EXPECT_EQ(info.fType, MFT_OWNERDRAW);
  EXPECT_EQ(GetMenuStringA(menu, 7, nullptr, 0, MF_BYCOMMAND), 0);
  // Appending a menu to itself as a popup is refused.
  EXPECT_FALSE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), "self")) << "no menu opens itself";
  DestroyMenu(menu);
}

// A bar with "&File" (Open, a separator, a nested "&Recent" popup) and "&Help".
MenuTemplateBuilder SampleTemplate() {
  // The kEnd on "&Recent" makes it the last entry of "&File". Once Recent's own entries end, File
  // ends too, so "&Help" lands in the bar.
  MenuTemplateBuilder t;
  t.Popup(0, u"&File")
      .Item(0, 101, u"&Open\tCtrl+O")
      .Item(0, 0, u"")
      .Popup(kEnd, u"&Recent")
      .Item(MF_GRAYED, 110, u"caf\u00e9 \U0001F600")
      .Item(kEnd | MF_CHECKED, 111, u"Two")
      .Item(kEnd, 200, u"&Help");
  return t;
}

TEST(MenuTemplate, BuildsNestedPopupsWithUtf16Captions) {
  const MenuTemplateBuilder t = SampleTemplate();
  // Given the byte count, the loader reads no further than the template's end.
  HMENU bar = LoadMenuIndirectA(t.Bytes().data(), t.Size());
  ASSERT_TRUE(bar);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_TRUE(file);
  EXPECT_EQ(Text(bar, 0, MF_BYPOSITION), "&File");
  EXPECT_EQ(Text(bar, 1, MF_BYPOSITION), "&Help");
  ASSERT_EQ(GetMenuItemCount(file), 3);
  // The template entry with id 0 and an empty caption becomes a separator.
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR) << "id 0 without a caption";
  HMENU recent = GetSubMenu(file, 2);
  ASSERT_TRUE(recent);
  // The A getter hands the caption back as UTF-8: é as two bytes and the emoji as four.
  EXPECT_EQ(Text(recent, 0, MF_BYPOSITION), "caf\xC3\xA9 \xF0\x9F\x98\x80") << "UTF-16, a surrogate pair included";
  EXPECT_EQ(GetMenuState(recent, 110, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetMenuState(recent, 111, MF_BYCOMMAND), MF_CHECKED) << "MF_END is no entry flag";
  DestroyMenu(bar);
}

// The walk that every menu built from a template shares: entries in their
// order, each in the menu that holds it, and a menu ended only after its
// popups' entries (the parent of a popup that is its last entry included).
TEST(MenuTemplate, TheWalkHandsOnEntriesInOrderAndEndsMenusInnermostFirst) {
  std::vector<std::string> events;
  int menus = 0;
  // Formats an entry as its id, with " flags n" added only when flags are non-zero.
  auto id = [](const qv::win32::MenuTemplateEntry& e) {
    return std::to_string(e.id) + (e.flags ? " flags " + std::to_string(e.flags) : "");
  };
  // append gets (menu, entry). open gets (parent menu, popup entry) and returns the number of the
  // new menu. ended gets the menu that is over.
  const qv::win32::MenuTemplateBuild<int> build{
      .append = [&](int menu, const auto& e) { events.push_back(std::to_string(menu) + " append " + id(e)); },
      .open =
          [&](int menu, const auto& e) {
            events.push_back(std::to_string(menu) + " open " + std::string(e.caption.begin(), e.caption.end()));
            // Menus are numbered 1, 2, … in the order they open; 0 is the root passed to
            // WalkMenuTemplate.
            return ++menus;
          },
      .ended = [&](int menu) { events.push_back(std::to_string(menu) + " ended"); }};
  const MenuTemplateBuilder t = SampleTemplate();
  std::vector<unsigned char> bytes = t.Bytes();
  bytes.insert(bytes.end(), {0xFF, 0xFF, 0x7F});  // never read: the entries have ended
  ASSERT_TRUE(qv::win32::WalkMenuTemplate(bytes.data(), static_cast<DWORD>(bytes.size()), 0, build));
  // flags 1 is MF_GRAYED and 8 is MF_CHECKED. The kEnd bits never reach append.
  const std::vector<std::string> expected = {
      "0 open &File",  "1 append 101", "1 append 0", "1 open &Recent", "2 append 110 flags 1",
      "2 append 111 flags 8", "2 ended", "1 ended", "0 append 200", "0 ended"};
  EXPECT_EQ(events, expected);

  events.clear();
  // Two bytes short cuts into "&Help". The 8 events up to "1 ended" are handed on, but Help is not
  // appended and the bar is never ended.
  EXPECT_FALSE(qv::win32::WalkMenuTemplate(t.Bytes().data(), t.Size() - 2, 0, build)) << "cut short";
  EXPECT_EQ(events.size(), 8u) << "what was read before the cut was handed on";
}

TEST(MenuTemplate, DamagedTemplatesFailAndEmptyOnesMakeEmptyMenus) {
  const MenuTemplateBuilder t = SampleTemplate();
  // Every cut short of the whole, mid-entry or between entries, fails.
  for (DWORD size = 0; size < t.Size(); ++size) {
    // 4 bytes is the bare header; every other size short of the whole fails.
    if (size == 4) continue;  // the header alone: an empty menu
    EXPECT_EQ(LoadMenuIndirectA(t.Bytes().data(), size), nullptr) << "cut at " << size;
  }
  MenuTemplateBuilder noEnd;
  // Neither entry carries kEnd, so the menu never ends and loading fails.
  noEnd.Item(0, 1, u"One").Item(0, 2, u"Two");
  EXPECT_EQ(LoadMenuIndirectA(noEnd.Bytes().data(), noEnd.Size()), nullptr) << "no MF_END";

  MenuTemplateBuilder empty;
  HMENU menu = LoadMenuIndirectA(empty.Bytes().data(), empty.Size());
  ASSERT_TRUE(menu);
  EXPECT_EQ(GetMenuItemCount(menu), 0);
  DestroyMenu(menu);

  std::vector<unsigned char> badVersion = t.Bytes();
  // Byte 0 is the low byte of the version word.
  badVersion[0] = 1;
  EXPECT_EQ(LoadMenuIndirectA(badVersion.data(), static_cast<DWORD>(badVersion.size())), nullptr);
  std::vector<unsigned char> farOffset = t.Bytes();
  // Byte 2 is the header's offset to the first entry; 0xFF points past the data.
  farOffset[2] = 0xFF;
  EXPECT_EQ(LoadMenuIndirectA(farOffset.data(), static_cast<DWORD>(farOffset.size())), nullptr);
}

TEST(Resource, RawResourcesByIdOrNameWithoutRegardToCase) {
  const MenuTemplateBuilder t = SampleTemplate();
  // The same bytes are registered under a number and under a name.
  qv::RegisterResource(RT_MENU, MAKEINTRESOURCEA(4711), t.Bytes().data(), t.Size());
  qv::RegisterResource(RT_MENU, "SampleMenu", t.Bytes().data(), t.Size());
  HRSRC byId = FindResourceA(nullptr, MAKEINTRESOURCEA(4711), RT_MENU);
  ASSERT_TRUE(byId);
  EXPECT_EQ(SizeofResource(nullptr, byId), t.Size());
  const void* bytes = LockResource(LoadResource(nullptr, byId));
  ASSERT_TRUE(bytes);
  // The locked resource holds the same bytes as the template.
  EXPECT_EQ(std::memcmp(bytes, t.Bytes().data(), t.Size()), 0);
  // The name is matched without regard to case.
  EXPECT_TRUE(FindResourceA(nullptr, "SAMPLEMENU", RT_MENU));
  EXPECT_FALSE(FindResourceA(nullptr, MAKEINTRESOURCEA(4712), RT_MENU));
  EXPECT_FALSE(FindResourceA(nullptr, MAKEINTRESOURCEA(4711), MAKEINTRESOURCEA(5))) << "another type";
  // A pointer to a local variable is no resource handle, so LoadResource returns null.
  EXPECT_FALSE(LoadResource(nullptr, reinterpret_cast<HRSRC>(&byId))) << "not a resource";

  CMenu menu;
  // CMenu::LoadMenu finds the RT_MENU resource numbered 4711 registered above, and the template's
  // bar has two entries.
  ASSERT_TRUE(menu.LoadMenu(4711));
  EXPECT_EQ(menu.GetMenuItemCount(), 2u);
}

class OwnerDrawnMenu : public CMenu {
 public:
  UINT drawn = 0;
  UINT measured = 0;
  // Records the item id of the last entry drawn through this object.
  void DrawItem(LPDRAWITEMSTRUCT dis) override { drawn = dis->itemID; }
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    measured = mis->itemID;
    // Answers every measure request with a height of 21.
    mis->itemHeight = 21;
  }
};

TEST(CMenuObject, AttachedObjectsAreFoundAndOwnTheirMenu) {
  HMENU handle = nullptr;
  {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    handle = menu.m_hMenu;
    // A menu created through the object is found by both lookups.
    EXPECT_EQ(CMenu::FromHandle(handle), &menu);
    EXPECT_EQ(CMenu::FromHandlePermanent(handle), &menu);
    CMenu other;
    // A handle already held by one object cannot be attached to a second.
    EXPECT_FALSE(other.Attach(handle)) << "one object per menu";
  }
  // The object's destructor destroyed its menu when the block ended.
  EXPECT_FALSE(IsMenu(handle)) << "the object destroys its menu";

  HMENU loose = CreatePopupMenu();
  // A handle no object holds gets a temporary object, which FromHandlePermanent does not report.
  CMenu* temporary = CMenu::FromHandle(loose);
  ASSERT_TRUE(temporary);
  EXPECT_EQ(CMenu::FromHandlePermanent(loose), nullptr);
  EXPECT_EQ(CMenu::FromHandle(loose), temporary) << "the same temporary while the menu lives";
  CMenu attached;
  ASSERT_TRUE(attached.Attach(loose));
  // Detach returns the handle and leaves the menu alive.
  EXPECT_EQ(attached.Detach(), loose);
  EXPECT_TRUE(IsMenu(loose)) << "a detached menu stays";
  DestroyMenu(loose);
  // Once the menu is destroyed, no object is found for its handle.
  EXPECT_EQ(CMenu::FromHandle(loose), nullptr);
}

TEST(CMenuObject, TheFrameworkHandsMenuEntriesToTheMenusObject) {
  qv::Application();
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
  OwnerDrawnMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  // The fields are type ODT_MENU, control id 0, item id 42, action and state, then the HMENU in
  // place of the window handle.
  DRAWITEMSTRUCT dis{ODT_MENU, 0, 42, ODA_DRAWENTIRE, 0, reinterpret_cast<HWND>(menu.m_hMenu), nullptr, {}, 0};
  owner.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
  EXPECT_EQ(menu.drawn, 42u);
  // The same handle with ODT_BUTTON must not reach the menu object, so drawn keeps 42.
  DRAWITEMSTRUCT button{ODT_BUTTON, 3, 43, ODA_DRAWENTIRE, 0, reinterpret_cast<HWND>(menu.m_hMenu), nullptr, {}, 0};
  owner.SendMessage(WM_DRAWITEM, 3, reinterpret_cast<LPARAM>(&button));
  EXPECT_EQ(menu.drawn, 42u) << "not a menu entry";
  owner.DestroyWindow();
}

}  // namespace
